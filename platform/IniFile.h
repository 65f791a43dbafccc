#pragma once
// INI files with the semantics of the Windows profile routines: section and key names match
// without regard to ASCII case, values are raw bytes (no escapes, surrounding blanks trimmed
// on read), and every line that is not touched (comments, other sections, unknown lines)
// survives a write. Every read goes to the file; every write re-reads it and replaces it
// atomically.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vqz {

// A write that could not be done. The message is "Unable to write to <file>".
class IniWriteError : public std::runtime_error {
public:
    explicit IniWriteError(const std::string& file, const std::string& detail = {});
    std::string detail;
};

class IniFile {
public:
    explicit IniFile(std::string path) : path_(std::move(path)) {}
    const std::string& FileName() const { return path_; }

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& def) const;
    // The value as a decimal integer, def when missing or not a number.
    int ReadInteger(const std::string& section, const std::string& key, int def) const;
    // The trimmed value, or nothing when the key is missing.
    std::optional<std::string> ReadValue(const std::string& section, const std::string& key) const;
    bool ValueExists(const std::string& section, const std::string& key) const;
    bool SectionExists(const std::string& section) const;
    // Key names of a section, in file order.
    std::vector<std::string> ReadSection(const std::string& section) const;
    std::vector<std::string> ReadSections() const;
    // Key/value pairs of a section, in file order.
    std::vector<std::pair<std::string, std::string>> ReadSectionValues(const std::string& section) const;

    // Writes create the file and the section when missing. A value, key or section name holding
    // CR, LF or NUL (or a key holding "=", a section holding "]") is refused with IniWriteError,
    // so no text can add a line of its own or come back other than it was written.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    // Several keys of one section in a single rewrite.
    void WriteStrings(const std::string& section,
                      const std::vector<std::pair<std::string, std::string>>& values);
    void EnsureSection(const std::string& section);
    // Why a write would refuse this value, or null when it can be stored.
    static const char* ValueRefusal(const std::string& value);
    void DeleteKey(const std::string& section, const std::string& key);
    void EraseSection(const std::string& section);

private:
    struct Lines;
    Lines Load() const;
    void Store(const Lines& lines) const;

    std::string path_;
};

bool EqualsNoCase(const std::string& a, const std::string& b);

}  // namespace vqz
