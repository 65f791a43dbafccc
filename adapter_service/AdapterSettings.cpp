/*
 * Reads and writes the adapter's settings through ini_; the getters fall back to built-in defaults
 * when a key is absent, and each setter holds writeMutex_ around its single write so concurrent
 * setters are serialized.
 */
#include "adapter_service/AdapterSettings.h"

#include "storage_xml/PluginApi.h"

namespace vqz::adapter {

std::string AdapterSettings::PluginName() const {
    return ini_.ReadString(kAdapterSection, kKeyName, plugin::kXmlPluginName);
}

std::string AdapterSettings::PluginFile(const std::string& displayName) const {
    return ini_.ReadString(kPluginSection, displayName, kDefaultPluginFile);
}

void AdapterSettings::SetDatabase(const std::string& host, const std::string& port) {
    std::lock_guard lock(writeMutex_);
    // Both keys go in one call; the port is stored as text, which Port() reads back as an integer.
    ini_.WriteStrings(kAdapterSection, {{kKeyHost, host}, {kKeyPort, port}});
}

void AdapterSettings::SetPluginName(const std::string& displayName) {
    std::lock_guard lock(writeMutex_);
    ini_.WriteString(kAdapterSection, "NAME DB", displayName);
}

void AdapterSettings::SetPluginFile(const std::string& displayName, const std::string& fileName) {
    std::lock_guard lock(writeMutex_);
    ini_.WriteString(kPluginSection, displayName, fileName);
}

}  // namespace vqz::adapter
