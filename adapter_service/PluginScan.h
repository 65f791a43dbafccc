#pragma once
// The scan of the "Plugins" folder for "GET_BASE_PLUGINS": every "*.so" entry (folders too,
// hidden entries left out) is loaded into a module handle of the scan's own and asked for its
// display name, which is recorded in section "DB" of the settings with the file name. Only the
// entries that gave a name are counted, so the count always equals the names that follow it;
// each entry left out is logged with its reason.
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "adapter_service/AdapterSettings.h"
#include "platform/SharedLibrary.h"

namespace vqz::adapter {

struct PluginScanResult {
    int count = 0;
    std::string names;  // each display name followed by "|"
};

class PluginScan {
public:
    PluginScanResult Scan(const std::string& folder, AdapterSettings& settings);

private:
    // Logs why an entry was left out, the first time that entry is left out for that reason.
    void NoteLeftOut(const std::string& fileName, const std::string& why);

    std::mutex notedMutex_;
    std::set<std::string> noted_;  // file name and reason of each entry already logged
};

// The display name a loaded plug-in gives through its "_GetDllInfo", made fit for a reply line
// and an INI key; nothing when it exports no such function. The name may be empty.
std::optional<std::string> PluginDisplayName(const SharedLibrary& library);

// A name without the characters that would break a reply line or an INI line.
std::string CleanPluginName(const std::string& name);

}  // namespace vqz::adapter
