// The viewer's windows start without the sound system: the first voice message played loads
// the module beside the program, and with it Qt Multimedia.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QToolButton>
#include <cstring>
#include <filesystem>

#include "platform/Registry.h"
#include "qtsupport/ScriptedPrompts.h"
#include "tests/platform/LoadedLibrary.h"
#include "tests/platform/TempDir.h"
#include "tests/qtsupport/FakeLineServer.h"
#include "viewer/core/CClient.h"
#include "viewer/core/LazyAudioPlayer.h"
#include "viewer/core/WaveList.h"
#include "viewer/ui/ParlowenForms.h"
#include "viewer/ui/TWaveForm.h"

namespace vqz::viewer {
namespace {

TEST(SoundModule, TheFirstVoiceMessagePlayedLoadsTheSoundSystem) {
    test::TempDir dir;
    test::ScopedEnv registryDir("VQZ_REGISTRY_DIR", dir.file("registry"));
    // No sound server at the one place named.
    const test::ScopedEnv noServer("PULSE_SERVER", "unix:" + dir.file("no-server"));
    std::filesystem::copy_file(std::string(VQZ_BIN_DIR) + "/" + kSoundOutputModule, dir.file(kSoundOutputModule));
    Registry(Hive::CurrentUser).WriteString(kWavFilesKey, "Path", dir.path() + "/");
    // A wave file of a tenth of a second of silence.
    std::string wave = "RIFF----WAVEfmt ";
    for (const unsigned char b : {16, 0, 0, 0, 1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2, 0, 16, 0})
        wave += static_cast<char>(b);
    wave += "data";
    wave += std::string("\x40\x06\0\0", 4) + std::string(1600, '\0');
    test::WriteFile(dir.file("a.wav"), wave);

    // No service: a port found closed, whatever listens on the default one.
    const test::ClosedPort closed;
    test::WriteFile(dir.file("parlowen.ini"), "[Adapter]\nIP=127.0.0.1\nPort=" + std::to_string(closed.Port()) + "\n");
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
        // Without a sound server the box says that none runs, how to start one and where it
        // was looked for, in the user's language.
        size_t errors = 0;
        for (size_t i = shownBefore; i < prompts.shown.size(); ++i)
            if (prompts.shown[i].icon == PromptIcon::Error) {
                ++errors;
                EXPECT_EQ(prompts.shown[i].text, "Звуковой сервер не запущен, звук не воспроизвести. Запустите его "
                                                 "(pulseaudio --start) и повторите.\n" +
                                                     QString::fromStdString(dir.file("no-server")) + ": " +
                                                     std::strerror(ENOENT));
            }
        EXPECT_EQ(errors, 1u);
    }
}

// A wave header followed by junk: one failed play, one box, in the user's language, whatever
// the sound system goes on to report about the file.
TEST(SoundModule, ABrokenWaveFileGivesOneBoxInTheUsersLanguage) {
    test::TempDir dir;
    test::ScopedEnv registryDir("VQZ_REGISTRY_DIR", dir.file("registry"));
    Registry(Hive::CurrentUser).WriteString(kWavFilesKey, "Path", dir.path() + "/");
    std::string junk;
    for (int i = 0; i < 4000; ++i) junk += static_cast<char>((i * 7919) % 251);
    test::WriteFile(dir.file("broken.wav"), "RIFF" + std::string("\xA0\x0F\0\0", 4) + "WAVE" + junk);

    ScriptedPrompts prompts;
    {
        LazyAudioPlayer player([] { return LoadSoundOutput(std::string(VQZ_BIN_DIR) + "/"); });
        TWaveForm form(player, prompts);
        form.show();
        QCoreApplication::processEvents();
        prompts.shown.clear();
        form.findChild<QToolButton*>("btPlay")->click();
        // What the sound system reports comes while the box of the failure stands (its own event
        // loop): the events of a second and a half stand in for it.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 1500) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_EQ(prompts.shown.size(), 1u);
        const QString text = prompts.shown[0].text;
        EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Error);
        EXPECT_EQ(prompts.shown[0].caption, "Ошибка!");
        // The first line is the table's; the sound system's own detail may follow on a second.
        const QString first = text.section(QLatin1Char('\n'), 0, 0).remove(QString::fromStdString(dir.file("broken.wav")));
        EXPECT_TRUE(first.contains(QRegularExpression("[А-Яа-я]"))) << text.toStdString();
        EXPECT_FALSE(first.contains(QRegularExpression("[a-z]{3,}"))) << text.toStdString();
        EXPECT_FALSE(Registry(Hive::CurrentUser).ReadString(kWavFilesKey, "broken.wav").has_value());
    }
}

}  // namespace
}  // namespace vqz::viewer
