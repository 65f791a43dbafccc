#pragma once
// "Adapter.ini": the database address and port handed to the plug-in, the display name of the
// plug-in to load (section "Adapter") and one file name per plug-in display name (section "DB").
#include <mutex>
#include <string>

#include "platform/IniFile.h"

namespace vqz::adapter {

inline constexpr const char* kSettingsFileName = "Adapter.ini";
inline constexpr const char* kAdapterSection = "Adapter";
inline constexpr const char* kPluginSection = "DB";
inline constexpr const char* kKeyHost = "IP DB";
inline constexpr const char* kKeyPort = "Port DB";
inline constexpr const char* kKeyName = "Name DB";
inline constexpr const char* kDefaultHost = "127.0.0.1";
inline constexpr int kDefaultPort = 3306;
inline constexpr const char* kDefaultPortText = "3306";
inline constexpr const char* kDefaultPluginFile = "Ombrith.so";

// The settings file, shared by every connection. Writes go through one lock so that two
// commands changing different keys never lose each other's change.
class AdapterSettings {
public:
    explicit AdapterSettings(const std::string& path) : ini_(path) {}

    std::string Host() const { return ini_.ReadString(kAdapterSection, kKeyHost, kDefaultHost); }
    int Port() const { return ini_.ReadInteger(kAdapterSection, kKeyPort, kDefaultPort); }
    std::string PortText() const { return ini_.ReadString(kAdapterSection, kKeyPort, kDefaultPortText); }
    std::string PluginName() const;
    // The file name that section "DB" gives for a display name, "Ombrith.so" when it gives none.
    std::string PluginFile(const std::string& displayName) const;
    // Whether section "DB" names a file for that display name.
    bool RecordsPluginFile(const std::string& displayName) const { return ini_.ValueExists(kPluginSection, displayName); }

    void SetDatabase(const std::string& host, const std::string& port);
    void SetPluginName(const std::string& displayName);
    void SetPluginFile(const std::string& displayName, const std::string& fileName);

private:
    IniFile ini_;
    std::mutex writeMutex_;
};

}  // namespace vqz::adapter
