#include "TestLanguage.h"

#include "../platform/TempDir.h"
#include "common/Language.h"
#include "platform/Cp1251.h"

namespace vqz::test {

const std::string& UseTestLanguage() {
    static TempDir folder;
    static const std::string file = [] {
        const std::string name = folder.file("language.ini");
        InitLanguage("Flowsmith", name);
        return name;
    }();
    return file;
}

std::string Cp(const std::string& utf8) { return Utf8ToCp1251(utf8); }

}  // namespace vqz::test
