// Every message key of the three window programs has one default wherever the source looks it up:
// the table stores whichever default is asked for first, so two defaults would make a text
// depend on the order in which the user happens to open things.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Lookup {
    std::string defaultText;
    std::string where;
};

// Lookups written as Tr("key", "default" ...) and their kin, the default possibly split into
// adjacent literals. Keys named through a variable are checked while the suites run.
std::vector<std::pair<std::string, Lookup>> LookupsIn(const fs::path& file, bool common) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    static const std::regex call(
        R"re(\b(Tr|TrCommon|Translate|TranslateCommon)\(\s*"([^"]+)"\s*,\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\))re");
    static const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
    std::vector<std::pair<std::string, Lookup>> found;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), call); it != std::sregex_iterator(); ++it) {
        const bool isCommon = (*it)[1].str().find("Common") != std::string::npos;
        if (isCommon != common) continue;
        std::string joined;
        const std::string defaults = (*it)[3].str();
        for (auto l = std::sregex_iterator(defaults.begin(), defaults.end(), literal); l != std::sregex_iterator(); ++l)
            joined += (*l)[1].str();
        std::string key = (*it)[2].str();
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        found.push_back({key, {joined, file.filename().string()}});
    }
    return found;
}

// key -> the different defaults found, with a file for each.
std::map<std::string, std::map<std::string, std::string>> DefaultsOf(const std::vector<std::string>& folders,
                                                                     bool common) {
    std::map<std::string, std::map<std::string, std::string>> defaults;
    for (const std::string& folder : folders) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(VQZ_SOURCE_DIR) / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            for (const auto& [key, lookup] : LookupsIn(entry.path(), common))
                defaults[key].emplace(lookup.defaultText, lookup.where);
        }
    }
    return defaults;
}

TEST(MessageKeys, EachKeyOfEveryWindowProgramHasOneDefault) {
    const struct {
        const char* program;
        std::vector<std::string> folders;
        bool common;
    } programs[] = {
        {"Parlowen", {"viewer", "qtsupport", "common"}, false},
        {"Quintaro", {"configurator", "qtsupport", "common"}, false},
        {"Flowsmith", {"ide", "qtsupport", "common"}, false},
        {"common section", {"ide", "viewer", "configurator", "qtsupport", "common"}, true},
    };
    for (const auto& program : programs) {
        const auto defaults = DefaultsOf(program.folders, program.common);
        EXPECT_GT(defaults.size(), program.common ? 1u : 10u) << program.program << ": the lookups were not found";
        for (const auto& [key, texts] : defaults) {
            if (texts.size() < 2) continue;
            std::string list;
            for (const auto& [text, file] : texts) list += "\n  \"" + text + "\" in " + file;
            ADD_FAILURE() << program.program << ": " << key << " has " << texts.size() << " defaults:" << list;
        }
    }
}

}  // namespace
