// The viewer's windows start without the sound system: the first voice message played loads
// the module beside the program, and with it Qt Multimedia.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QToolButton>
#include <filesystem>

#include "platform/Registry.h"
#include "qtsupport/ScriptedPrompts.h"
#include "tests/platform/LoadedLibrary.h"
#include "tests/platform/TempDir.h"
#include "viewer/core/CClient.h"
#include "viewer/core/LazyAudioPlayer.h"
#include "viewer/core/WaveList.h"
#include "viewer/ui/ParlowenForms.h"

namespace vqz::viewer {
namespace {

TEST(SoundModule, TheFirstVoiceMessagePlayedLoadsTheSoundSystem) {
    test::TempDir dir;
    test::ScopedEnv registryDir("VQZ_REGISTRY_DIR", dir.file("registry"));
    std::filesystem::copy_file(std::string(VQZ_BIN_DIR) + "/" + kSoundOutputModule, dir.file(kSoundOutputModule));
    Registry(Hive::CurrentUser).WriteString(kWavFilesKey, "Path", dir.path() + "/");
    // A wave file of a tenth of a second of silence.
    std::string wave = "RIFF----WAVEfmt ";
    for (const unsigned char b : {16, 0, 0, 0, 1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2, 0, 16, 0})
        wave += static_cast<char>(b);
    wave += "data";
    wave += std::string("\x40\x06\0\0", 4) + std::string(1600, '\0');
    test::WriteFile(dir.file("a.wav"), wave);

    ScriptedPrompts prompts;
    {
        ParlowenForms forms(prompts, dir.file("parlowen.ini"),
                            std::make_unique<LazyAudioPlayer>([&] { return LoadSoundOutput(dir.path() + "/"); }));
        forms.MainForm->show();
        QCoreApplication::processEvents();
        EXPECT_FALSE(test::LibraryLoaded("libQt6Multimedia"));
        EXPECT_FALSE(test::LibraryLoaded(kSoundOutputModule));

        prompts.dialogs.push_back([](QDialog& dialog) {
            dialog.show();
            dialog.findChild<QToolButton*>("btPlay")->click();
            return static_cast<int>(QDialog::Rejected);
        });
        const size_t shownBefore = prompts.shown.size();
        forms.MainForm->findChild<QAction*>("miVoiceMess")->trigger();
        EXPECT_TRUE(test::LibraryLoaded(kSoundOutputModule));
        EXPECT_TRUE(test::LibraryLoaded("libQt6Multimedia"));
        // Without a sound server the file is reported as not playable, in the user's language.
        for (size_t i = shownBefore; i < prompts.shown.size(); ++i)
            if (prompts.shown[i].icon == PromptIcon::Error)
                EXPECT_TRUE(prompts.shown[i].text == "Нет устройства вывода звука" ||
                        prompts.shown[i].text.startsWith("Звук не удаётся воспроизвести"))
                << prompts.shown[i].text.toStdString();
    }
    CClient::ReleaseInstance();
}

}  // namespace
}  // namespace vqz::viewer
