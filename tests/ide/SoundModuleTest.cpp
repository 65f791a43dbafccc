// The program's forms start without the sound system: the recorder's first recording loads the
// module beside the program, and with it Qt Multimedia. The process has no sound server, so
// the recorder says that none runs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <QToolButton>
#include <cstring>
#include <filesystem>

#include "ide/ui/FlowsmithForms.h"
#include "qtsupport/ScriptedPrompts.h"
#include "tests/platform/LoadedLibrary.h"
#include "tests/ide/TestCompilerTexts.h"
#include "tests/platform/TempDir.h"

namespace vqz::ide {
namespace {

TEST(SoundModule, TheRecordersFirstRecordingLoadsTheSoundSystem) {
    test::TempDir tmp;
    // No sound server at the one place named: the recorder says so, and how to start one.
    const test::ScopedEnv noServer("PULSE_SERVER", "unix:" + tmp.file("no-server"));
    std::filesystem::create_directories(tmp.file("bin"));
    std::filesystem::copy_file(std::string(VQZ_BIN_DIR) + "/" + kSoundInputModule, tmp.file("bin/") + kSoundInputModule);
    ScriptedPrompts prompts;
    FlowsmithForms forms(prompts, test::CompilerTexts(), QString::fromStdString(tmp.file("bin/flowsmith")));
    forms.MainForm->show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(test::LibraryLoaded("libQt6Multimedia"));
    EXPECT_FALSE(test::LibraryLoaded(kSoundInputModule));

    QTimer::singleShot(0, forms.FRec, [&] {
        forms.FRec->findChild<QToolButton*>("btRec")->click();
        forms.FRec->reject();
    });
    forms.FRec->ExecuteAt(10, 10);
    EXPECT_TRUE(test::LibraryLoaded(kSoundInputModule));
    EXPECT_TRUE(test::LibraryLoaded("libQt6Multimedia"));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "Звуковой сервер не запущен, записывать не с чего. Запустите его (pulseaudio "
                                     "--start) и нажмите запись снова.\n" +
                                         QString::fromStdString(tmp.file("no-server")) + ": " + std::strerror(ENOENT));
}

}  // namespace
}  // namespace vqz::ide
