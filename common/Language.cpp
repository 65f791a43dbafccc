#include "common/Language.h"

#include <cctype>
#include <map>
#include <memory>
#include <mutex>

#include "platform/Cp1251.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace vqz {
namespace {

CLanguage* g_current = nullptr;
std::unique_ptr<CLanguage> g_testTable;  // the table of ResetLanguageTable

// The default of each key at its first lookup, and the keys seen with another one since.
struct DefaultsSeen {
    std::mutex mutex;
    std::map<std::string, std::string> first;      // "section/key" in lower case -> default
    std::map<std::string, std::string> conflicts;   // same key -> description
};

DefaultsSeen& Seen() {
    static DefaultsSeen* seen = new DefaultsSeen;  // lives until the process ends, as the table
    return *seen;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void NoteDefault(const std::string& section, const std::string& key, const std::string& def) {
    DefaultsSeen& seen = Seen();
    const std::string id = Lower(section) + "/" + Lower(key);
    std::lock_guard lock(seen.mutex);
    const auto [at, added] = seen.first.emplace(id, def);
    if (!added && at->second != def && !seen.conflicts.count(id))
        seen.conflicts.emplace(id, section + "/" + key + ": " + at->second + " | " + def);
}

}  // namespace

CLanguage::CLanguage(const std::string& file, const std::string& section)
    : fileName_(file.empty() ? JoinPath(ProgramFolder(), "language.ini") : file),
      section_(section.empty() ? kCommonSection : section) {}

CLanguage& CLanguage::Instance(const std::string& file, const std::string& section) {
    static CLanguage* instance = new CLanguage(file, section);  // lives until the process ends
    return *instance;
}

std::string CLanguage::GetText(const std::string& key, const std::string& def) {
    return Lookup(section_, key, def);
}

std::string CLanguage::GetCommonText(const std::string& key, const std::string& def) {
    return Lookup(kCommonSection, key, def);
}

std::string CLanguage::Lookup(const std::string& section, const std::string& key, const std::string& def) {
    NoteDefault(section, key, def);
    IniFile ini(fileName_);
    const std::string value = ini.ReadString(section, key, "");
    if (!value.empty()) return Cp1251ToUtf8(value);
    // Fill the file with the default. A folder we may not write (normal for an installed
    // program) or a default the code page cannot hold still gives the default.
    std::string bytes;
    if (TryUtf8ToCp1251(def, bytes)) {
        try {
            ini.WriteString(section, key, bytes);
        } catch (const IniWriteError&) {
        }
    }
    return def;
}

CLanguage& InitLanguage(const std::string& section, const std::string& file) {
    g_current = &CLanguage::Instance(file, section);
    return *g_current;
}

void ResetLanguageTable(const std::string& section, const std::string& file) {
    g_testTable = std::make_unique<CLanguage>(file, section);
    g_current = g_testTable.get();
}

std::vector<std::string> DefaultConflicts() {
    DefaultsSeen& seen = Seen();
    std::lock_guard lock(seen.mutex);
    std::vector<std::string> result;
    for (const auto& [id, text] : seen.conflicts) result.push_back(text);
    return result;
}

std::string Translate(const std::string& key, const std::string& def) {
    return g_current ? g_current->GetText(key, def) : std::string();
}

std::string TranslateCommon(const std::string& key, const std::string& def) {
    return g_current ? g_current->GetCommonText(key, def) : std::string();
}

}  // namespace vqz
