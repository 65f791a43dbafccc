/*
 * Tests the sound recorder dialog TFRec against a scripted tone device and scripted prompts, so no
 * sound card or real dialogs are needed. Each fixture test queues the user's steps to run once the
 * modal dialog is executing. The steps press the dialog's tool buttons by object name. After the
 * dialog returns, the test checks what the prompts recorded, the file written and the capture
 * buffer. The last test builds the capture on first use from a factory that fails in set ways,
 * then checks the warning shown and that a second press records.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QGroupBox>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "ide/core/CWaveIn.h"
#include "ide/core/LazyAudioCapture.h"
#include "ide/ui/TFRec.h"
#include "qtsupport/ScriptedPrompts.h"
#include "tests/ide/ToneCapture.h"
#include "tests/platform/TempDir.h"

namespace vqz::ide {
namespace {

class Recorder : public ::testing::Test {
protected:
    // QAbstractButton::click emits its signals at once, so the form's handler has run before the
    // next step.
    void Press(const char* name) { form.findChild<QToolButton*>(QString::fromLatin1(name))->click(); }
    // Opens the recorder at a point and runs the user's steps while it is shown.
    bool Run(const std::function<void()>& steps) {
        // A zero-delay timer fires only after ExecuteAt has entered the dialog's event loop, so
        // the steps run while the form is shown.
        QTimer::singleShot(0, &form, [&] {
            steps();
            // Without this, steps that leave the dialog open would leave ExecuteAt waiting
            // forever.
            if (form.isVisible()) form.reject();  // steps that leave it open: closed by its close box
        });
        // The tests expect true after a stop that saved a file, and false after a cancel or close.
        return form.ExecuteAt(40, 50);
    }
    // Counts only the save dialogs among everything the prompts showed, ignoring message boxes.
    size_t Saves() const {
        return std::count_if(prompts.shown.begin(), prompts.shown.end(), [](const auto& s) { return s.kind == "save"; });
    }

    // Members are built in declaration order: waveIn needs device, and form needs prompts and
    // waveIn, so this order must be kept.
    test::TempDir tmp;
    test::ToneCapture device;
    CWaveIn waveIn{device};
    ScriptedPrompts prompts;
    TFRec form{prompts, waveIn, nullptr};
};

TEST_F(Recorder, AStopWhoseSaveIsCancelledKeepsTheSoundForTheNextSave) {
    const QString name = QString::fromStdString(tmp.file("приветствие"));
    // The first save dialog returns an empty name, which counts as cancelled. The second returns a
    // name with no extension.
    prompts.fileNames = {QString(), name};
    form.StartFolder = QString::fromStdString(tmp.path());
    const bool ok = Run([&] {
        EXPECT_EQ(form.pos(), QPoint(40, 50));
        EXPECT_EQ(form.Group()->title(), QString::fromUtf8("Запись"));
        Press("btRec");
        device.RunFor(300);
        Press("btStop");
        EXPECT_TRUE(form.isVisible());
        // A cancelled save leaves the dialog open with no file name and keeps the first take for
        // the next stop.
        EXPECT_TRUE(form.FileName.isEmpty());
        // The second take is added to the sound kept from the first, not put in its place.
        Press("btRec");
        device.RunFor(150);
        Press("btStop");
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(form.FileName, name + ".wav");  // the default extension
    EXPECT_EQ(prompts.shown.back().text, "Wave файл (*.wav)|*.WAV");
    EXPECT_EQ(prompts.shown.back().folder, form.StartFolder);  // both save dialogs started there
    const std::string file = test::ReadFile(form.FileName.toStdString());
    // The file is the 44-byte header followed by the sound from both takes, exactly as the device
    // delivered it.
    EXPECT_EQ(file.size(), 44u + (11 + 6) * 480);
    EXPECT_EQ(file.substr(44), device.delivered);
    // Closing the dialog empties the capture buffer, even after a successful save.
    EXPECT_EQ(waveIn.BufferSize(), 0u);  // cleared on closing
}

TEST_F(Recorder, CancelDuringACaptureStopsItAndLeavesNoFileName) {
    form.FileName = "old.wav";
    const bool ok = Run([&] {
        Press("btRec");
        // device.starts is checked below to be 1, proving a press during a capture is ignored.
        Press("btRec");  // a second press starts no second capture
        device.RunFor(60);
        Press("btCancel");
    });
    // Cancel returns false and clears even a file name set before the dialog opened.
    EXPECT_FALSE(ok);
    EXPECT_TRUE(form.FileName.isEmpty());
    EXPECT_EQ(device.starts, 1);
    EXPECT_FALSE(waveIn.IsRecording());
    EXPECT_EQ(waveIn.BufferSize(), 0u);
    EXPECT_EQ(Saves(), 0u);
}

TEST_F(Recorder, StopWithNothingRecordingAsksForNoFile) {
    // The stop does nothing, so Run closes the dialog by its close box and ExecuteAt returns
    // false.
    EXPECT_FALSE(Run([&] { Press("btStop"); }));
    EXPECT_EQ(Saves(), 0u);
}

TEST_F(Recorder, TheGroupTurnsRedWhileRecordingAndBackAfter) {
    const QColor saved = form.SavedColor;
    ASSERT_NE(saved, QColor(255, 0, 0));
    Run([&] {
        // The timer handler is called directly, instead of waiting for its 1500 ms interval, to
        // sample the colour at each state.
        form.Timer1Timer();
        EXPECT_EQ(form.GroupColor(), saved);
        Press("btRec");
        form.Timer1Timer();
        EXPECT_EQ(form.GroupColor(), QColor(255, 0, 0));
        // Stopping the capture itself, not through a button, shows the colour follows the
        // capture's state at the next tick.
        waveIn.Stop();
        form.Timer1Timer();
        EXPECT_EQ(form.GroupColor(), saved);
    });
    EXPECT_EQ(form.findChild<QTimer*>("Timer1")->interval(), 1500);
}

TEST_F(Recorder, AFileThatCannotBeWrittenIsReportedAndTheSoundKept) {
    // The folder "gone" does not exist, so the first write fails; the second name can be written.
    prompts.fileNames = {QString::fromStdString(tmp.file("gone/x.wav")), QString::fromStdString(tmp.file("y.wav"))};
    const bool ok = Run([&] {
        Press("btRec");
        device.RunFor(30);
        Press("btStop");
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.FileName.isEmpty());
        ASSERT_EQ(prompts.shown.back().kind, "message");
        EXPECT_EQ(prompts.shown.back().text,
                  "Не удалось записать файл \"" + QString::fromStdString(tmp.file("gone/x.wav")) + "\"");
        Press("btRec");
        Press("btStop");
    });
    ASSERT_TRUE(ok);
    // y.wav holds sound, showing the take survived the failed write.
    EXPECT_EQ(test::ReadFile(tmp.file("y.wav")).size(), 44u + 3 * 480);
}

// The recorder's sound input as the program makes it: on first use, from a factory that may
// fail as loading the sound system does. Each case fails once, then the cause is removed and a
// second press records.
TEST(RecorderWithoutSound, SaysWhyItCannotRecordAndStaysUsable) {
    const struct {
        const char* cause;
        const char* message;
    } cases[] = {
        {"no input device", "Нет устройства записи звука"},
        {"no sound server", "Звуковой сервер не запущен, записывать не с чего. Запустите его (pulseaudio --start) и "
                            "нажмите запись снова.\n/run/user/0/pulse/native: Connection refused"},
        {"device cannot be opened", "Не удалось начать запись с устройства записи звука"},
        {"sound system missing", "Не удалось начать запись с устройства записи звука:\nno sound module"},
    };
    for (const auto& c : cases) {
        const std::string cause = c.cause;
        // Captured by reference so the retry inside the timer can clear the failure.
        bool loadFails = cause == "sound system missing";
        // Stays null when the factory throws. Otherwise it reaches the made device so its faults
        // can be removed before the retry.
        test::ToneCapture* tone = nullptr;
        LazyAudioCapture device([&]() -> std::unique_ptr<AudioCapture> {
            if (loadFails) throw std::runtime_error("no sound module");
            auto made = std::make_unique<test::ToneCapture>();
            // With no server there is no device either; only serverProblem tells the two cases
            // apart.
            made->hasDevice = cause != "no input device" && cause != "no sound server";
            if (cause == "no sound server") made->serverProblem = "/run/user/0/pulse/native: Connection refused";
            made->refusesStart = cause == "device cannot be opened";
            tone = made.get();
            return made;
        });
        CWaveIn waveIn(device);
        ScriptedPrompts prompts;
        TFRec form(prompts, waveIn, nullptr);
        // The factory has not been called yet: the sound system is first touched by the record
        // press.
        EXPECT_FALSE(device.Made()) << c.cause;  // nothing asked of the sound system before a recording
        auto press = [&](const char* name) { form.findChild<QToolButton*>(QString::fromLatin1(name))->click(); };
        QTimer::singleShot(0, &form, [&] {
            press("btRec");
            EXPECT_FALSE(waveIn.IsRecording()) << c.cause;
            // Reading shown[0] only when it exists turns a missing warning into a failed
            // expectation instead of an out-of-range read.
            const ScriptedPrompts::Shown said = prompts.shown.empty() ? ScriptedPrompts::Shown{} : prompts.shown[0];
            EXPECT_EQ(said.text, QString::fromUtf8(c.message)) << c.cause;
            EXPECT_EQ(said.caption, "Внимание!") << c.cause;
            EXPECT_TRUE(form.isVisible()) << c.cause;
            // The user connects a device and tries again.
            loadFails = false;
            // The comma operator clears all three faults on the one device the factory made.
            if (tone) tone->hasDevice = true, tone->refusesStart = false, tone->serverProblem.clear();
            press("btRec");
            EXPECT_TRUE(waveIn.IsRecording()) << c.cause;
            press("btCancel");
        });
        EXPECT_FALSE(form.ExecuteAt(10, 10)) << c.cause;
        // Only the first press warned; the successful retry and the cancel show nothing.
        EXPECT_EQ(prompts.shown.size(), 1u) << c.cause;
        EXPECT_FALSE(waveIn.IsRecording()) << c.cause;
        EXPECT_TRUE(form.FileName.isEmpty()) << c.cause;
    }
}

}  // namespace
}  // namespace vqz::ide
