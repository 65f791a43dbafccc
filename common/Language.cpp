#include "common/Language.h"

#include "platform/Cp1251.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace vqz {
namespace {

CLanguage* g_current = nullptr;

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

void InitLanguage(const std::string& section, const std::string& file) {
    g_current = &CLanguage::Instance(file, section);
}

std::string Translate(const std::string& key, const std::string& def) {
    return g_current ? g_current->GetText(key, def) : std::string();
}

std::string TranslateCommon(const std::string& key, const std::string& def) {
    return g_current ? g_current->GetCommonText(key, def) : std::string();
}

}  // namespace vqz
