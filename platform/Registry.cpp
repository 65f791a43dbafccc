/*
 * Registry calls are mapped onto IniFile. The hive picks the file, NormalizeKey turns a key path
 * into a section, EncodeName turns a value name into an INI key, and a multi-string becomes
 * numbered continuation entries. Each call builds a fresh IniFile, so every read sees the file as
 * it is now. Each write makes the registry folder first.
 */
#include "platform/Registry.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace vqz {
namespace {

// A value name may hold any character; the few that an INI key cannot hold as it stands ("=",
// "%", "#", CR, LF, and a leading "[" or ";" or blank or a trailing blank) are kept as %XX.
std::string EncodeName(const std::string& name) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool edge = (i == 0 && (c == '[' || c == ';' || c == ' ' || c == '\t')) ||
                          (i + 1 == name.size() && (c == ' ' || c == '\t'));
        if (edge || c == '=' || c == '%' || c == '#' || c == '\r' || c == '\n') {
            out += '%';
            // A character becomes its two hex digits, so "a=b" is stored as "a%3Db".
            out += kHex[static_cast<unsigned char>(c) >> 4];
            out += kHex[static_cast<unsigned char>(c) & 15];
        } else {
            out += c;
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// This reverses EncodeName, turning "a%3Db" back into "a=b". A "%" that is not followed by two hex
// digits is kept as it stands.
std::string DecodeName(const std::string& key) {
    std::string out;
    for (size_t i = 0; i < key.size(); ++i) {
        if (key[i] == '%' && i + 2 < key.size() &&
            HexDigit(key[i + 1]) >= 0 && HexDigit(key[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(key[i + 1]) * 16 + HexDigit(key[i + 2]));
            i += 2;
        } else {
            out += key[i];
        }
    }
    return out;
}

std::string ContinuationName(const std::string& name, size_t index) {
    return name + "#" + std::to_string(index);
}

// EncodeName turns every "#" into %23, so a stored key holds a literal "#" only when
// ContinuationName made it. "Name#12" is a continuation; "Name#" and "Name#1a" are not.
bool IsContinuation(const std::string& name) {
    const auto hash = name.rfind('#');
    if (hash == std::string::npos || hash + 1 == name.size()) return false;
    for (size_t i = hash + 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

}  // namespace

Registry::Registry(Hive hive) : hive_(hive) {}

std::string Registry::FileName() const {
    return JoinPath(RegistryFolder(), hive_ == Hive::CurrentUser ? "current_user.ini" : "local_machine.ini");
}

// Only the ends are trimmed. "\Software\X\" and "Software\X" name the same section, while inner
// separators are kept exactly as given.
std::string Registry::NormalizeKey(const std::string& key) {
    size_t b = 0, e = key.size();
    while (b < e && (key[b] == '\\' || key[b] == '/')) ++b;
    while (e > b && (key[e - 1] == '\\' || key[e - 1] == '/')) --e;
    return key.substr(b, e - b);
}

bool Registry::KeyExists(const std::string& key) const {
    return IniFile(FileName()).SectionExists(NormalizeKey(key));
}

bool Registry::CreateKey(const std::string& key, std::string* why) {
    // The result is not checked. If the folder cannot be made, the write below fails and reports
    // the reason through IniWriteError.
    MakeDirectories(RegistryFolder());
    try {
        IniFile(FileName()).EnsureSection(NormalizeKey(key));
        return true;
    } catch (const IniWriteError& error) {
        // The hive file's message, plus the system's detail after ": " when one was recorded.
        if (why) *why = error.detail.empty() ? error.what() : std::string(error.what()) + ": " + error.detail;
        return false;
    }
}

std::optional<std::string> Registry::ReadString(const std::string& key, const std::string& name) const {
    return IniFile(FileName()).ReadValue(NormalizeKey(key), EncodeName(name));
}

void Registry::WriteString(const std::string& key, const std::string& name, const std::string& value) {
    MakeDirectories(RegistryFolder());
    IniFile(FileName()).WriteString(NormalizeKey(key), EncodeName(name), value);
}

void Registry::DeleteValue(const std::string& key, const std::string& name) {
    IniFile ini(FileName());
    const std::string section = NormalizeKey(key);
    const std::string encoded = EncodeName(name);
    ini.DeleteKey(section, encoded);
    // Continuations are deleted from #1 upward and stop at the first missing index. Each DeleteKey
    // is a separate rewrite of the file.
    for (size_t i = 1; ini.ValueExists(section, ContinuationName(encoded, i)); ++i)
        ini.DeleteKey(section, ContinuationName(encoded, i));
}

std::vector<std::string> Registry::ValueNames(const std::string& key) const {
    std::vector<std::string> names;
    for (auto& n : IniFile(FileName()).ReadSection(NormalizeKey(key)))
        if (!IsContinuation(n)) names.push_back(DecodeName(n));
    return names;
}

std::vector<std::string> Registry::ReadMultiString(const std::string& key, const std::string& name) const {
    std::vector<std::string> values;
    const auto all = IniFile(FileName()).ReadSectionValues(NormalizeKey(key));
    // The section is read once and searched here without case, matching the rule IniFile uses for
    // key names.
    auto find = [&](const std::string& n) -> const std::string* {
        for (auto& [k, v] : all)
            if (EqualsNoCase(k, n)) return &v;
        return nullptr;
    };
    const std::string encoded = EncodeName(name);
    const std::string* first = find(encoded);
    if (!first) return values;
    values.push_back(*first);
    // Collection stops at the first gap: Name, Name#1 and Name#3 give two values.
    for (size_t i = 1; const std::string* v = find(ContinuationName(encoded, i)); ++i) values.push_back(*v);
    return values;
}

void Registry::WriteMultiString(const std::string& key, const std::string& name,
                                const std::vector<std::string>& values) {
    // Old continuations go first, so writing one value over three leaves no stale Name#1 or
    // Name#2.
    DeleteValue(key, name);
    std::vector<std::pair<std::string, std::string>> entries;
    for (size_t i = 0; i < values.size(); ++i)
        entries.emplace_back(i == 0 ? EncodeName(name) : ContinuationName(EncodeName(name), i), values[i]);
    // An empty list still stores "Name=", so the value exists and ReadMultiString returns one
    // empty string.
    if (entries.empty()) entries.emplace_back(EncodeName(name), "");
    MakeDirectories(RegistryFolder());
    IniFile(FileName()).WriteStrings(NormalizeKey(key), entries);
}

}  // namespace vqz
