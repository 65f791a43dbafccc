#pragma once
// The scan of the "Plugins" folder for "GET_BASE_PLUGINS": every "*.so" entry (folders too,
// hidden entries left out) is counted, loaded into a module handle of the scan's own and asked
// for its display name, which is recorded in section "DB" of the settings with the file name.
#include <string>

#include "adapter_service/AdapterSettings.h"

namespace vqz::adapter {

struct PluginScanResult {
    int count = 0;
    std::string names;  // each display name followed by "|"
};

PluginScanResult ScanPlugins(const std::string& folder, AdapterSettings& settings);

// A name without the characters that would break a reply line or an INI line.
std::string CleanPluginName(const std::string& name);

}  // namespace vqz::adapter
