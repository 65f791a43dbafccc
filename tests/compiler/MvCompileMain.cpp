// mvcompile MAIN.mv [--open NAME=FILE]...
// Compiles MAIN.mv from disk, each --open FILE standing in as the open document NAME, prints one
// line "KEY<TAB>VALUE" in UTF-8 per error row and exits 1 when the compilation failed.
// Without that flag it writes MAIN.obj next to MAIN.mv (atomically; on an error nothing is
// written and an older file stays as it was).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/Language.h"
#include "compiler/ErrorReporter.h"
#include "compiler/ObjectFile.h"
#include "compiler/SourceProvider.h"
#include "compiler/Syntax.h"
#include "platform/Cp1251.h"

namespace {

int Usage(const char* message) {
    std::fprintf(stderr, "mvcompile: %s\nusage: mvcompile MAIN.mv [--open NAME=FILE]...\n", message);
    return 2;
}

// Prints each row as it comes, so that a crash still shows the rows before it.
class PrintingSink : public vqz::IErrorSink {
public:
    void AppendRow(const vqz::ErrorRow& row) override {
        const std::string line = vqz::Cp1251ToUtf8(row.key) + '\t' + vqz::Cp1251ToUtf8(row.value) + '\n';
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage("no script given");
    vqz::InitLanguage("Flowsmith");

    const std::filesystem::path main = std::filesystem::absolute(argv[1]);
    vqz::SourceFiles sources(main.parent_path().string());
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--open") != 0 || i + 1 >= argc) return Usage("unknown argument");
        const std::string document = argv[++i];
        const auto equals = document.find('=');
        if (equals == std::string::npos || equals == 0) return Usage("--open needs NAME=FILE");
        std::vector<std::string> lines;
        if (!vqz::ReadSourceLines(document.substr(equals + 1), lines))
            return Usage(("cannot read " + document.substr(equals + 1)).c_str());
        sources.AddDocument({document.substr(0, equals), std::move(lines)});
    }

    PrintingSink rows;
    vqz::CSyntax syntax(main.filename().string(), sources, rows);
    syntax.Compile();
    std::fflush(stdout);
    if (syntax.Failed()) return 1;

    const std::string object = vqz::ObjectFilePath(main.string());
    std::string error;
    if (!vqz::WriteObjectFile(object, syntax.Code(), syntax.EntryAddress(), syntax.Cells(), &error)) {
        std::fprintf(stderr, "mvcompile: cannot write %s: %s\n", object.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
