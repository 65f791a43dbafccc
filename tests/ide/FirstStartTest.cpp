/*
 * A fresh language file in a temporary folder is filled by building and destroying a main form
 * once. Each main-menu caption must then be in the common section, and only there. Each command's
 * caption and hint must be in the program's section, and all of them are compared as Windows-1251
 * bytes.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "common/Language.h"
#include "compiler/MessageTexts.h"
#include "ide/core/CommandBars.h"
#include "ide/ui/TMainForm.h"
#include "platform/Cp1251.h"
#include "platform/IniFile.h"
#include "qtsupport/ScriptedPrompts.h"
#include "tests/platform/TempDir.h"

namespace vqz::ide {
namespace {

TEST(FirstStart, WritesEveryTextKeyIntoItsSection) {
    test::TempDir tmp;
    const std::string file = tmp.file("language.ini");
    TableTexts compilerTexts(InitLanguage("Flowsmith", file));
    int argc = 1;
    char name[] = "flowsmith";
    char* argv[] = {name, nullptr};
    // The main form needs a QApplication; argc and argv must outlive it, so they are locals of the
    // test.
    QApplication app(argc, argv);
    ScriptedPrompts prompts;
    { TMainForm form(prompts, compilerTexts, QString::fromStdString(tmp.file("flowsmith"))); }

    const IniFile ini(file);
    for (const BarRow& menu : kCommandBars) {
        if (menu.kind != BarKind::MainMenu) continue;
        EXPECT_EQ(ini.ReadString(kCommonSection, menu.key, ""), Utf8ToCp1251(menu.def)) << menu.key;
        EXPECT_FALSE(ini.ValueExists("Flowsmith", menu.key)) << menu.key;
    }
    for (const CommandRow& row : CIdeCommands::Table()) {
        const CommandTexts& command = row.text;
        // Commands without a caption key have no texts to write and are skipped.
        if (!command.captionKey) continue;
        EXPECT_EQ(ini.ReadString("Flowsmith", command.captionKey, ""), Utf8ToCp1251(command.caption));
        EXPECT_EQ(ini.ReadString("Flowsmith", command.hintKey, ""), Utf8ToCp1251(command.hint));
    }
    // The generate command is stored under the key "actGen", not under its long name.
    EXPECT_TRUE(ini.ValueExists("Flowsmith", "actGen"));
    EXPECT_FALSE(ini.ValueExists("Flowsmith", "actGenerate"));
    EXPECT_EQ(ini.ReadString("Flowsmith", "msScriptDialog", ""), Utf8ToCp1251("Сценарий Merovan"));
    EXPECT_EQ(ini.ReadString("Flowsmith", "msModelDialog", ""), Utf8ToCp1251("Модель Merovan"));
}

}  // namespace
}  // namespace vqz::ide
