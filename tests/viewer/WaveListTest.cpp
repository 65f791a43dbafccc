#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <optional>
#include <stdexcept>

#include "platform/Registry.h"
#include "qtsupport/ScriptedPrompts.h"
#include "tests/platform/TempDir.h"
#include "viewer/core/AudioPlayer.h"
#include "viewer/core/LazyAudioPlayer.h"
#include "viewer/core/WaveList.h"

namespace vqz::viewer {
namespace {

// Records what the window asks of the player; a file named "bad.wav" cannot be opened.
class FakePlayer : public AudioPlayer {
public:
    QStringList calls;
    void Open(const QString& path) override {
        if (path.endsWith("bad.wav")) throw std::runtime_error("cannot open");
        calls << "open " + path;
        open_ = true;
    }
    void Play() override {
        Need("play");
        if (!noOutput.isEmpty()) throw std::runtime_error(noOutput.toStdString());
        if (failWith) throw *failWith;
    }
    // As the player does when the sound fails after playing began.
    void FailWhilePlaying(const QString& text) { ReportError(text); }
    QString noOutput;  // not empty: Play fails with this message
    std::optional<SoundError> failWith;  // set: Play fails as the sound module does
    void Pause() override { Need("pause"); }
    void Stop() override { Need("stop"); }
    void Close() override {
        calls << "close";
        open_ = false;
    }

private:
    void Need(const QString& what) {
        if (!open_) throw std::runtime_error(kNoDeviceOpen);
        calls << what;
    }
    bool open_ = false;
};

struct Waves : ::testing::Test {
    test::TempDir dir;
    test::ScopedEnv registryDir{"VQZ_REGISTRY_DIR", dir.file("registry")};
    Registry registry{Hive::CurrentUser};
    FakePlayer player;
    ScriptedPrompts prompts;
    WaveList list{player, prompts};
    QString folder = QString::fromStdString(dir.file("waves")) + "/";

    void SetUp() override {
        QDir().mkpath(folder);
        registry.WriteString(kWavFilesKey, "Path", folder.toStdString());
    }
    void Add(const char* name, int size = 4) { test::WriteFile((folder + name).toStdString(), std::string(size, 'x')); }
    QStringList Names() {
        QStringList names;
        for (const WaveFile& f : list.Files()) names << f.name;
        return names;
    }
    std::optional<std::string> Mark(const char* name) { return registry.ReadString(kWavFilesKey, name); }
};

TEST_F(Waves, ListsWaveFilesWithTheirMarks) {
    Add("a.wav", 10);
    Add("b.WAV");
    Add("c.wav");
    Add("d.wav");
    Add("notes.txt");
    registry.WriteString(kWavFilesKey, "b.WAV", "0");
    registry.WriteString(kWavFilesKey, "c.wav", "1");
    registry.WriteString(kWavFilesKey, "d.wav", "yes");
    list.Open();
    EXPECT_EQ(list.Folder(), folder);
    EXPECT_EQ(Names(), (QStringList{"a.wav", "b.WAV", "c.wav", "d.wav"}));
    std::vector<bool> played;
    for (const WaveFile& f : list.Files()) played.push_back(f.played);
    EXPECT_EQ(played, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(list.Files()[0].size, 10);
    EXPECT_EQ(list.RowCount(), 5);
    EXPECT_EQ(WaveList::ModifiedText(QDateTime(QDate(2026, 5, 4), QTime(0, 0))), "04.05.2026");
    EXPECT_EQ(WaveList::ModifiedText(QDateTime(QDate(2026, 5, 4), QTime(7, 8, 9))), "04.05.2026 7:08:09");
}

// A file that the player cannot play, whether it refuses to start or fails while it plays, is
// reported and keeps the mark it had.
TEST_F(Waves, AFailingPlayerIsReportedAndMarksNothing) {
    Add("a.wav");
    Add("b.wav");
    registry.WriteString(kWavFilesKey, "b.wav", "0");
    int changes = 0;
    list.SetOnChange([&] { ++changes; });
    list.Open();
    player.noOutput = QStringLiteral("No sound output device is available");
    EXPECT_THROW(list.Activate(1), std::runtime_error);  // the window shows the error
    EXPECT_FALSE(Mark("a.wav").has_value());

    player.noOutput.clear();
    list.Activate(2);
    EXPECT_EQ(Mark("b.wav"), "1");
    player.FailWhilePlaying(QStringLiteral("Could not open audio device for playback"));
    EXPECT_EQ(Mark("b.wav"), "0");
    EXPECT_FALSE(list.Files()[1].played);
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("Could not open audio device for playback"));
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Error);

    list.Activate(1);
    player.FailWhilePlaying(QStringLiteral("Decoding failed"));
    EXPECT_FALSE(Mark("a.wav").has_value());  // it had no mark before
}

// The sound module's failures reach the user worded from the message table, whether the module
// throws them or reports them while the file plays (through the window's lazily made player).
TEST_F(Waves, TheSoundModulesFailuresAreShownInTheUsersLanguage) {
    Add("a.wav");
    Add("b.wav");
    FakePlayer* module = nullptr;
    LazyAudioPlayer lazy([&] {
        auto p = std::make_unique<FakePlayer>();
        module = p.get();
        return p;
    });
    WaveList waves(lazy, prompts);
    waves.Open();
    const QString a = folder + "a.wav";
    const struct {
        SoundError error;
        QString shown;
    } cases[] = {
        {SoundError(SoundFault::CannotOpen, a, "Permission denied"), "Не удаётся открыть файл " + a + "\nPermission denied"},
        {SoundError(SoundFault::NotWave, a), "Файл " + a + " не является звуковым файлом WAVE"},
        {SoundError(SoundFault::NoOutput, a), "Нет устройства вывода звука"},
        {SoundError(SoundFault::NoServer, a, "/run/user/0/pulse/native: No such file or directory"),
         "Звуковой сервер не запущен, звук не воспроизвести. Запустите его (pulseaudio --start) и повторите.\n"
         "/run/user/0/pulse/native: No such file or directory"},
        {SoundError(SoundFault::CannotPlay, QString(), "no server"), "Звук не удаётся воспроизвести\nno server"},
    };
    waves.Activate(2);
    ASSERT_NE(module, nullptr);
    for (const auto& c : cases) {
        module->failWith = c.error;
        try {
            waves.Activate(1);
            ADD_FAILURE() << "no failure for " << c.shown.toStdString();
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), c.shown);
        }
        EXPECT_FALSE(Mark("a.wav").has_value());
    }
    module->failWith.reset();

    // A failure while b.wav plays: shown, and b.wav loses the mark it was just given.
    registry.DeleteValue(kWavFilesKey, "b.wav");
    waves.Activate(2);
    EXPECT_EQ(Mark("b.wav"), "1");
    module->FailWhilePlaying(QStringLiteral("Decoding failed"));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("Звук не удаётся воспроизвести\nDecoding failed"));
    EXPECT_FALSE(Mark("b.wav").has_value());
}

TEST_F(Waves, PlayTakesTheCurrentTrackAndMarksItPlayed) {
    Add("a.wav");
    Add("b.wav");
    Add("c.wav");
    list.Open();
    list.SelectRow(3);
    list.Play();  // the current track (row 1), not the selected row
    EXPECT_EQ(player.calls, (QStringList{"open " + folder + "a.wav", "play"}));
    EXPECT_EQ(Mark("a.wav"), "1");
    EXPECT_TRUE(list.Files()[0].played);

    list.Activate(3);  // a double click makes the row current
    EXPECT_EQ(list.CurrentRow(), 3);
    list.Next();  // the last row: nothing
    EXPECT_EQ(list.CurrentRow(), 3);
    list.Previous();
    EXPECT_EQ(list.CurrentRow(), 2);
    EXPECT_EQ(list.SelectedRow(), 2);
    EXPECT_EQ(Mark("b.wav"), "1");
    list.Previous();
    list.Previous();  // the first row: nothing
    EXPECT_EQ(list.CurrentRow(), 1);
    EXPECT_EQ(player.calls.filter("open").size(), 4);

    Add("bad.wav");  // arrives meanwhile; the player refuses it, so it stays new
    list.Fill();
    EXPECT_EQ(list.FileName(3), "bad.wav");
    EXPECT_THROW(list.Activate(3), std::runtime_error);
    EXPECT_FALSE(Mark("bad.wav").has_value());
}

TEST_F(Waves, ANameWithoutAMarkIsListedAndPlayedAsNew) {
    Add("a.wav");
    Add("caf\xc3\xa9.wav");  // "é" has no Windows-1251 code, so no registry value can name it
    registry.WriteString(kWavFilesKey, "a.wav", "1");
    list.Open();
    ASSERT_EQ(Names(), (QStringList{"a.wav", QString::fromUtf8("caf\xc3\xa9.wav")}));
    EXPECT_TRUE(list.Files()[0].played);
    EXPECT_FALSE(list.Files()[1].played);
    list.Activate(2);
    EXPECT_EQ(player.calls.back(), "play");
    EXPECT_FALSE(list.Files()[1].played);
    prompts.answers = {PromptAnswer::Yes};
    list.DeleteAll();
    EXPECT_TRUE(list.Files().empty());
}

// Without a folder in the registry nothing is listed, the window says why, and no delete acts
// anywhere: the wave files of the working folder stay where they are.
TEST_F(Waves, WithoutAFolderNothingIsListedOrDeletedAndTheWindowSaysWhy) {
    const QString here = QDir::current().absoluteFilePath(QStringLiteral("waves-test-%1.wav").arg(QCoreApplication::applicationPid()));
    test::WriteFile(here.toStdString(), "RIFF");
    struct Remove {
        QString path;
        ~Remove() { QFile::remove(path); }
    } remove{here};
    registry.DeleteValue(kWavFilesKey, "Path");
    list.Open();
    list.TellWhyEmpty();
    EXPECT_TRUE(list.Files().empty());
    ASSERT_EQ(prompts.shown.size(), 1u);
    // The message names the section and the file that stand for the registry key.
    EXPECT_EQ(prompts.shown[0].text, "Каталог голосовых сообщений не задан: в разделе [Software\\VQZ Calvarel\\WavFiles] "
                                     "файла реестра " + QString::fromStdString(registry.FileName()) +
                                     " нет значения Path. Список пуст.");
    prompts.answers = {PromptAnswer::Yes, PromptAnswer::Yes};
    list.DeleteAll();
    list.Delete();
    list.Fill();
    EXPECT_TRUE(list.Files().empty());
    EXPECT_TRUE(QFile::exists(here));
    EXPECT_TRUE(player.calls.filter("open").isEmpty());

    // A folder that is not there is said too.
    registry.WriteString(kWavFilesKey, "Path", (folder + "gone/").toStdString());
    list.Open();
    list.TellWhyEmpty();
    EXPECT_TRUE(list.Files().empty());
    EXPECT_EQ(prompts.shown.back().text, "Каталог голосовых сообщений " + folder + "gone/ не найден. Список пуст.");
}

// One failed play, one box: what the player reports after a failure it has thrown, or after the
// first failure it reported while playing, is the same failure.
TEST_F(Waves, OneFailedPlayGivesOneBox) {
    Add("a.wav");
    list.Open();
    player.noOutput = QStringLiteral("Нет устройства вывода звука");
    EXPECT_THROW(list.Activate(1), std::runtime_error);  // the window's one box
    player.FailWhilePlaying(QStringLiteral("Internal data stream error."));
    EXPECT_TRUE(prompts.shown.empty());

    player.noOutput.clear();
    list.Activate(1);
    player.FailWhilePlaying(QStringLiteral("Internal data stream error."));
    player.FailWhilePlaying(QStringLiteral("Your stream is broken."));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "Internal data stream error.");
    EXPECT_FALSE(Mark("a.wav").has_value());
}

TEST_F(Waves, EmptyFolderCommandsDoNothing) {
    list.Open();
    EXPECT_EQ(list.RowCount(), 2);  // the header and one empty row
    list.Play();
    list.Next();
    list.Previous();
    list.Pause();
    list.Stop();
    list.Delete();
    EXPECT_TRUE(player.calls.isEmpty());
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(Waves, DeleteMovesToTheRowAboveAndDropsTheMark) {
    for (const char* n : {"a.wav", "b.wav", "c.wav"}) {
        Add(n);
        registry.WriteString(kWavFilesKey, n, "1");
    }
    list.Open();
    list.SelectRow(3);
    prompts.answers = {PromptAnswer::No};
    list.Delete();
    EXPECT_EQ(Names().size(), 3);

    prompts.answers = {PromptAnswer::Yes};
    list.Delete();
    EXPECT_EQ(Names(), (QStringList{"a.wav", "b.wav"}));
    EXPECT_FALSE(Mark("c.wav").has_value());
    EXPECT_EQ(list.CurrentRow(), 2);
    EXPECT_EQ(player.calls, QStringList{"close"});

    list.SelectRow(1);
    prompts.answers = {PromptAnswer::Yes};
    list.Delete();
    EXPECT_EQ(list.CurrentRow(), 1);

    prompts.answers = {PromptAnswer::Yes};
    list.DeleteAll();
    EXPECT_TRUE(Names().isEmpty());
    EXPECT_FALSE(Mark("b.wav").has_value());
    EXPECT_TRUE(Mark("Path").has_value());
}

TEST_F(Waves, PauseAndStopNeedAnOpenFile) {
    Add("a.wav");
    list.Open();
    EXPECT_THROW(list.Pause(), std::runtime_error);
    list.Play();
    list.Pause();
    list.Stop();
    EXPECT_EQ(player.calls.mid(2), (QStringList{"pause", "stop"}));
}

// The program's player is made when a file is first opened: listing, pausing, stopping and
// deleting before that leave the sound system alone, and it is made once.
TEST_F(Waves, ThePlayerIsMadeForTheFirstFileOpened) {
    Add("a.wav");
    Add("b.wav");
    Add("c.wav");
    int made = 0;
    FakePlayer* real = nullptr;
    LazyAudioPlayer lazy([&] {
        ++made;
        auto p = std::make_unique<FakePlayer>();
        real = p.get();
        return p;
    });
    WaveList waves(lazy, prompts);
    waves.Open();
    EXPECT_THROW(waves.Pause(), std::runtime_error);
    EXPECT_THROW(waves.Stop(), std::runtime_error);
    prompts.answers = {PromptAnswer::Yes};
    waves.SelectRow(3);
    waves.Delete();
    EXPECT_EQ(made, 0);
    waves.Play();      // b.wav, the row above the deleted one
    waves.Previous();  // a.wav
    ASSERT_EQ(made, 1);
    EXPECT_EQ(real->calls, (QStringList{"open " + folder + "b.wav", "play", "open " + folder + "a.wav", "play"}));
}

}  // namespace
}  // namespace vqz::viewer
