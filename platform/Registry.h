#pragma once
// The current user's and the local machine's registry, each kept as an INI file
// ("current_user.ini", "local_machine.ini") in RegistryFolder(). A key path such as
// "Software\VQZ Calvarel\WavFiles\" is a section, matched without case and without leading or
// trailing backslashes; its values are the section's entries. A multi-string value is stored
// as Name=first, Name#1=second, Name#2=third...
#include <optional>
#include <string>
#include <vector>

namespace vqz {

enum class Hive { CurrentUser, LocalMachine };

class Registry {
public:
    explicit Registry(Hive hive);

    // The hive file in the registry folder as it is now.
    std::string FileName() const;

    bool KeyExists(const std::string& key) const;
    // Creates the key (and the registry folder) when missing; false when it cannot be written,
    // with the hive file's name and the system's reason in *why when asked for.
    bool CreateKey(const std::string& key, std::string* why = nullptr);
    std::optional<std::string> ReadString(const std::string& key, const std::string& name) const;
    // Creates the key when missing; throws IniWriteError when the hive cannot be written.
    void WriteString(const std::string& key, const std::string& name, const std::string& value);
    void DeleteValue(const std::string& key, const std::string& name);
    // Value names of a key, multi-string continuations left out.
    std::vector<std::string> ValueNames(const std::string& key) const;
    std::vector<std::string> ReadMultiString(const std::string& key, const std::string& name) const;
    void WriteMultiString(const std::string& key, const std::string& name,
                          const std::vector<std::string>& values);

    static std::string NormalizeKey(const std::string& key);

private:
    Hive hive_;
};

}  // namespace vqz
