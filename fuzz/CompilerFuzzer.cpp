// The compiler on any source text: the input is the main document "m.mv", split into lines as
// the editor gives them, compiled with nothing else open and an empty folder behind it. Any
// input may give error rows; none may crash, read out of bounds or hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/Language.h"
#include "compiler/ErrorReporter.h"
#include "compiler/MessageTexts.h"
#include "compiler/SourceProvider.h"
#include "compiler/Syntax.h"

namespace {

std::string& Folder() {
    static std::string folder;
    return folder;
}

// The error rows' texts, over a message table in the folder; made by the initialisation.
vqz::IMessageTexts*& Texts() {
    static vqz::IMessageTexts* texts = nullptr;
    return texts;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/compiler_fuzzer.XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    Folder() = pattern;
    std::atexit([] { std::filesystem::remove_all(Folder()); });
    static vqz::CLanguage table(Folder() + "/language.ini", "Flowsmith");
    static vqz::TableTexts texts(table);
    Texts() = &texts;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    vqz::SourceFiles sources(Folder(), {{"m", vqz::SplitSourceLines(text)}});
    vqz::ErrorRowList rows;
    vqz::CSyntax syntax("m.mv", sources, rows, *Texts());
    syntax.Compile();
    return 0;
}
