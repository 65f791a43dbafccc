// The help command: the file is looked for in the working folder, and when the help cannot be
// shown a warning names the file looked for.
#include <gtest/gtest.h>

#include <QDir>

#include "qtsupport/ScriptedPrompts.h"
#include "tests/platform/TempDir.h"
#include "viewer/core/HelpFile.h"

namespace vqz::viewer {
namespace {

TEST(HelpFile, ShowsTheFileOrSaysWhyNotNamingTheFileLookedFor) {
    struct Case {
        const char* what;
        bool present;
        bool opens;
        const char* warning;  // followed by the path; none: no box
    };
    const Case cases[] = {
        {"no file", false, true, "Файл помощи не найден: "},
        {"nothing opens it", true, false, "Не удаётся открыть файл помощи: "},
        {"shown", true, true, nullptr},
    };
    const QString before = QDir::currentPath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.path())));
        const QString path = QString::fromStdString(dir.file("PARLOWEN.HLP"));
        if (c.present) test::WriteFile(path.toStdString(), "help");
        ScriptedPrompts prompts;
        QStringList opened;
        OpenHelpFile(prompts, [&](const QString& file) {
            opened << file;
            return c.opens;
        });
        EXPECT_EQ(opened, c.present ? QStringList{path} : QStringList{});
        if (c.warning) {
            ASSERT_EQ(prompts.shown.size(), 1u);
            EXPECT_EQ(prompts.shown[0].text, QString::fromUtf8(c.warning) + path);
            EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Warning);
        } else {
            EXPECT_TRUE(prompts.shown.empty());
        }
    }
    QDir::setCurrent(before);
}

}  // namespace
}  // namespace vqz::viewer
