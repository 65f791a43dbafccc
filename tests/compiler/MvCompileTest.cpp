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

TEST(MvCompile, PrintsRowsInUtf8AndExitsOneOnErrors) {
    test::TempDir dir;
    test::WriteFile(dir.file("main.mv"), test::Cp("#include \"lib.mv\"\nvoid main(void) { $s = \"Да\"; }\n"));
    test::WriteFile(dir.file("lib.mv"), test::Cp("int $x;\n$x = 5 ж 2;\n"));
    test::WriteFile(dir.file("edited.mv"), "int $x;\n");

    // The include finds only the open document, never lib.mv on disk.
    const Outcome clean = RunMvCompile(dir.file("main.mv") + " --open lib=" + dir.file("edited.mv"));
    EXPECT_EQ(clean.output, "");
    EXPECT_EQ(clean.exitCode, 0);

    const Outcome faulty = RunMvCompile(dir.file("main.mv") + " --open lib=" + dir.file("lib.mv"));
    EXPECT_EQ(faulty.output, "2:8;main.mv\t[ERRORSTR] main.mv(2:8): Неверный символ 'ж'\n");
    EXPECT_EQ(faulty.exitCode, 1);

    const Outcome missing = RunMvCompile(dir.file("none.mv"));
    EXPECT_EQ(missing.output, "1:1;none.mv\t[ERRORSTR] none.mv(1:1): Невозможно открыть подключаемый файл\n");
    EXPECT_EQ(missing.exitCode, 1);

    EXPECT_EQ(RunMvCompile("").exitCode, 2);
    EXPECT_EQ(RunMvCompile(dir.file("main.mv") + " --open lib").exitCode, 2);
}

}  // namespace
}  // namespace vqz
