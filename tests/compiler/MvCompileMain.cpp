// mvcompile MAIN.mv [--open NAME=FILE]...    mvcompile --help
// Compiles MAIN.mv from disk, each --open FILE standing in as the open document NAME, prints one
// line "KEY<TAB>VALUE" in UTF-8 per error row and exits 1 when the compilation failed.
// Without that flag it writes MAIN.obj next to MAIN.mv (atomically; on an error nothing is
// written and an older file stays as it was).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include "common/Language.h"
#include "compiler/ErrorReporter.h"
#include "compiler/MessageTexts.h"
#include "compiler/ObjectFile.h"
#include "compiler/SourceProvider.h"
#include "compiler/Syntax.h"
#include "platform/Cp1251.h"

namespace {

constexpr const char* kUsage = "usage: mvcompile MAIN.mv [--open NAME=FILE]...\n";

int Usage(const char* message) {
    std::fprintf(stderr, "mvcompile: %s\n%s", message, kUsage);
    return 2;
}

int Help() {
    std::printf("%s%s", kUsage,
                "Compiles the script MAIN.mv as Flowsmith's F7 does, a test tool built with the tests\n"
                "into bin/ and never installed. Each error row is printed as KEY<TAB>TEXT in UTF-8 and\n"
                "the exit status is 1 when the compilation failed; otherwise MAIN.obj is written next\n"
                "to MAIN.mv. An include reads open documents only: --open NAME=FILE gives the open\n"
                "document NAME the lines of FILE. A wrong command line exits with 2.\n");
    return 0;
}

// The script's path made absolute against the working folder, as it is given otherwise (no "."
// or ".." resolved, no link followed); empty when the working folder cannot be read. The path
// library would link the stream and locale code into this static program: twice the relocations
// at every start.
std::string AbsolutePath(const char* path) {
    if (path[0] == '/') return path;
    std::string folder(4096, '\0');
    while (getcwd(folder.data(), folder.size()) == nullptr) {
        if (errno != ERANGE) return {};
        folder.resize(folder.size() * 2);
    }
    folder.resize(std::strlen(folder.c_str()));
    return folder + (folder.back() == '/' ? "" : "/") + path;
}

// Splits an absolute path at its last "/": the folder ("/" for a file in the root; slashes
// before the name dropped) and the name after it.
void SplitFolder(const std::string& path, std::string& folder, std::string& name) {
    const std::size_t slash = path.rfind('/');
    name = path.substr(slash + 1);
    const std::size_t end = path.find_last_not_of('/', slash);
    folder = end == std::string::npos ? "/" : path.substr(0, end + 1);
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
    if (argc < 2 || argv[1][0] == '\0') return Usage("no script given");
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) return Help();
    vqz::CLanguage table({}, "Flowsmith");  // language.ini beside the program
    vqz::TableTexts texts(table);

    const std::string main = AbsolutePath(argv[1]);
    if (main.empty()) return Usage("cannot read the working folder");
    std::string folder, name;
    SplitFolder(main, folder, name);
    vqz::SourceFiles sources(folder);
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
    vqz::CSyntax syntax(name, sources, rows, texts);
    syntax.Compile();
    std::fflush(stdout);
    if (syntax.Failed()) return 1;

    const std::string object = vqz::ObjectFilePath(main);
    std::string error;
    if (!vqz::WriteObjectFile(object, syntax.Code(), syntax.EntryAddress(), syntax.Cells(), &error)) {
        std::fprintf(stderr, "mvcompile: cannot write %s: %s\n", object.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
