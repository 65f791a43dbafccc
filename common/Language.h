#pragma once
// The process-wide message table over "language.ini". Each lookup names a key and a built-in
// default; the answer is the key's text from the program's section of the file, or else the
// default, which is then written into the file so that it fills itself key by key.
// Texts passed in and returned are UTF-8; the file holds Windows-1251.
#include <string>
#include <vector>

namespace vqz {

inline constexpr const char* kCommonSection = "VQZ_Calvarel";

class CLanguage {
public:
    // An empty file name means "language.ini" in the program's folder; an empty section
    // means the common section. No file is opened here.
    CLanguage(const std::string& file, const std::string& section);

    // The single instance, built from the arguments of the first call.
    static CLanguage& Instance(const std::string& file, const std::string& section);

    // The lookup in the table's own section, and in the common section.
    std::string GetText(const std::string& key, const std::string& def);
    std::string GetCommonText(const std::string& key, const std::string& def);

    const std::string& FileName() const { return fileName_; }
    const std::string& Section() const { return section_; }

private:
    std::string Lookup(const std::string& section, const std::string& key, const std::string& def);

    std::string fileName_;
    std::string section_;
};

// Makes the single instance the current table and returns it. Called first thing by each program.
CLanguage& InitLanguage(const std::string& section, const std::string& file = {});
// Lookups on the current table; empty text while no table is current. Never throw.
std::string Translate(const std::string& key, const std::string& def);
std::string TranslateCommon(const std::string& key, const std::string& def);

// For tests: makes a fresh table over (section, file) the current one, in place of the single
// instance, so that each test can start from a file of its own whatever ran before it.
void ResetLanguageTable(const std::string& section, const std::string& file);

// Every key that this process has looked up with two different defaults, one entry per key:
// "section/key: first default | other default". A key has one default wherever it is looked
// up, or the text stored in the file depends on which lookup happened to come first.
std::vector<std::string> DefaultConflicts();

}  // namespace vqz
