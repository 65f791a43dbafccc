#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "../platform/TempDir.h"
#include "TestLanguage.h"

namespace vqz {
namespace {

struct Outcome {
    int exitCode;
    std::string output;
};

// Runs mvcompile with these arguments, from the folder given or else from the test's own.
Outcome RunMvCompile(const std::string& arguments, const std::string& folder = {}) {
    const std::string command =
        (folder.empty() ? "" : "cd '" + folder + "' && ") + std::string(VQZ_BIN_DIR) + "/mvcompile " + arguments;
    Outcome outcome{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) outcome.output.append(buffer, n);
    const int status = pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

TEST(MvCompile, PrintsRowsInUtf8ExitsOneOnErrorsAndWritesTheObjectOtherwise) {
    test::UseTestLanguage();
    test::TempDir dir;
    test::WriteFile(dir.file("main.mv"), test::Cp("#include \"lib.mv\"\nvoid main(void) { $s = \"Да\"; }\n"));
    test::WriteFile(dir.file("lib.mv"), "int $x;\n");  // never read: includes take open documents only
    test::WriteFile(dir.file("good.mv"), "string $s;\n");
    test::WriteFile(dir.file("bad.mv"), test::Cp("string $s ж;\n"));

    const Outcome clean = RunMvCompile(dir.file("main.mv") + " --open lib=" + dir.file("good.mv"));
    EXPECT_EQ(clean.output, "");
    EXPECT_EQ(clean.exitCode, 0);
    const std::string object = test::ReadFile(dir.file("main.obj"));
    ASSERT_EQ(object.size(), 65548u + 1 + 3);  // a variable cell and the two-letter string
    EXPECT_EQ(object.substr(65540, 4), std::string("\0\0\0\2", 4));  // two cells
    EXPECT_EQ(object.substr(65544, 4), std::string("\0\2", 2) + test::Cp("Да"));

    // A failed compile writes nothing and leaves the older object file as it was.
    const Outcome faulty = RunMvCompile(dir.file("main.mv") + " --open lib=" + dir.file("bad.mv"));
    EXPECT_EQ(faulty.output, "1:11;main.mv\t[ERRORSTR] main.mv(1:11): Неверный символ 'ж'\n");
    EXPECT_EQ(faulty.exitCode, 1);
    EXPECT_EQ(test::ReadFile(dir.file("main.obj")), object);

    const Outcome missing = RunMvCompile(dir.file("none.mv"));
    EXPECT_EQ(missing.output,
              "1:1;none.mv\t[ERRORSTR] none.mv(1:1): Невозможно открыть подключаемый файл\n"
              "1:1;none.mv\t[ERRORSTR] none.mv(1:1): Не определена функция 'main()'\n");
    EXPECT_EQ(missing.exitCode, 1);

    EXPECT_EQ(RunMvCompile("").exitCode, 2);
    for (const char* help : {"--help", "-h"}) {
        const Outcome usage = RunMvCompile(help, dir.path());
        EXPECT_EQ(usage.exitCode, 0) << help;
        EXPECT_EQ(usage.output.rfind("usage: mvcompile MAIN.mv [--open NAME=FILE]...\n", 0), 0u) << usage.output;
        EXPECT_FALSE(std::filesystem::exists(dir.file("--help.obj")));
    }
    EXPECT_EQ(RunMvCompile(dir.file("main.mv") + " --open lib").exitCode, 2);
}

// A path is taken from the working folder; the object lands next to the script and the rows name
// the script by its file name alone, however the path was written.
TEST(MvCompile, RelativePathsFindTheScriptFromTheWorkingFolder) {
    test::UseTestLanguage();
    test::TempDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    test::WriteFile(dir.file("sub/main.mv"), "void main(void) { }\n");
    test::WriteFile(dir.file("sub/bad.mv"), "int $x;\nint $y $z;\n");
    const struct {
        std::string folder, path;
    } cases[] = {{dir.file("sub"), "main.mv"}, {dir.path(), "sub/main.mv"}, {dir.path(), "./sub//main.mv"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::filesystem::remove(dir.file("sub/main.obj"));
        const Outcome clean = RunMvCompile(c.path, c.folder);
        EXPECT_EQ(clean.output, "");
        EXPECT_EQ(clean.exitCode, 0);
        EXPECT_EQ(std::filesystem::file_size(dir.file("sub/main.obj")), 65548u);
    }
    const Outcome faulty = RunMvCompile("./sub//bad.mv", dir.path());
    EXPECT_EQ(faulty.output.substr(0, faulty.output.find('\t')), "2:9;bad.mv");
    EXPECT_EQ(faulty.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("sub/bad.obj")));
}

}  // namespace
}  // namespace vqz
