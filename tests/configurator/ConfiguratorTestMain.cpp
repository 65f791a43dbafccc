// Test entry for the configurator: an application object on the offscreen platform and the
// configurator's message table in a temporary folder, fresh for each test.
#include <gtest/gtest.h>

#include <QApplication>

#include "common/Language.h"
#include "tests/common/LanguagePerTest.h"
#include "tests/platform/TempDir.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    vqz::test::TempDir folder;
    vqz::InitLanguage("Quintaro", folder.file("language.ini"));
    vqz::test::UseFreshLanguagePerTest("Quintaro");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
