// Test entry for the viewer: an application object on the offscreen platform and a message
// table in a temporary folder, so that every text is its built-in default; each test gets a
// fresh one.
#include <gtest/gtest.h>

#include <QApplication>

#include "common/Language.h"
#include "tests/common/LanguagePerTest.h"
#include "tests/platform/TempDir.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    vqz::test::TempDir folder;
    vqz::InitLanguage("Parlowen", folder.file("language.ini"));
    vqz::test::UseFreshLanguagePerTest("Parlowen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
