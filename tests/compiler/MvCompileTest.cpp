#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "../platform/TempDir.h"
#include "TestLanguage.h"

namespace vqz {
namespace {

struct Outcome {
    int exitCode;
    std::string output;
};

Outcome RunMvCompile(const std::string& arguments) {
    const std::string command = std::string(VQZ_BIN_DIR) + "/mvcompile " + arguments;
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
    EXPECT_EQ(RunMvCompile(dir.file("main.mv") + " --open lib").exitCode, 2);
}

}  // namespace
}  // namespace vqz
