/*
 * Keeps one message table for the whole test program: a file in a temporary folder, set up by
 * InitLanguage when either accessor is first called, through one function-local static.
 */
#include "TestLanguage.h"

#include "../platform/TempDir.h"
#include "common/Language.h"
#include "compiler/MessageTexts.h"
#include "platform/Cp1251.h"

namespace vqz::test {
namespace {

struct TestTable {
    // Declared first: file and texts are initialized from it, in member order.
    TempDir folder;
    std::string file = folder.file("language.ini");
    TableTexts texts{InitLanguage("Flowsmith", file)};
};

TestTable& Table() {
    static TestTable table;
    return table;
}

}  // namespace

const std::string& UseTestLanguage() { return Table().file; }

IMessageTexts& TestTexts() { return Table().texts; }

std::string Cp(const std::string& utf8) { return Utf8ToCp1251(utf8); }

}  // namespace vqz::test
