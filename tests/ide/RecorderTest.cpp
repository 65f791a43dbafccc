#include <gtest/gtest.h>

#include <QDir>
#include <QGroupBox>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "ide/core/CWaveIn.h"
#include "ide/ui/TFRec.h"
#include "qtsupport/ScriptedPrompts.h"
#include "tests/ide/ToneCapture.h"
#include "tests/platform/TempDir.h"

namespace vqz::ide {
namespace {

class Recorder : public ::testing::Test {
protected:
    void Press(const char* name) { form.findChild<QToolButton*>(QString::fromLatin1(name))->click(); }
    // Opens the recorder at a point and runs the user's steps while it is shown.
    bool Run(const std::function<void()>& steps) {
        QTimer::singleShot(0, &form, [&] {
            steps();
            if (form.isVisible()) form.reject();  // steps that leave it open: closed by its close box
        });
        return form.ExecuteAt(40, 50);
    }
    size_t Saves() const {
        return std::count_if(prompts.shown.begin(), prompts.shown.end(), [](const auto& s) { return s.kind == "save"; });
    }

    test::TempDir tmp;
    test::ToneCapture device;
    CWaveIn waveIn{device};
    ScriptedPrompts prompts;
    TFRec form{prompts, waveIn, nullptr};
};

TEST_F(Recorder, AStopWhoseSaveIsCancelledKeepsTheSoundForTheNextSave) {
    const QString name = QString::fromStdString(tmp.file("приветствие"));
    prompts.fileNames = {QString(), name};
    const bool ok = Run([&] {
        EXPECT_EQ(form.pos(), QPoint(40, 50));
        EXPECT_EQ(form.Group()->title(), QString::fromUtf8("Запись"));
        Press("btRec");
        device.RunFor(300);
        Press("btStop");
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.FileName.isEmpty());
        Press("btRec");
        device.RunFor(150);
        Press("btStop");
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(form.FileName, name + ".wav");  // the default extension
    EXPECT_EQ(prompts.shown.back().text, "Wave файл (*.wav)|*.WAV");
    const std::string file = test::ReadFile(form.FileName.toStdString());
    EXPECT_EQ(file.size(), 44u + (11 + 6) * 480);
    EXPECT_EQ(file.substr(44), device.delivered);
    EXPECT_EQ(waveIn.BufferSize(), 0u);  // cleared on closing
}

TEST_F(Recorder, CancelDuringACaptureStopsItAndLeavesNoFileName) {
    form.FileName = "old.wav";
    const bool ok = Run([&] {
        Press("btRec");
        Press("btRec");  // a second press starts no second capture
        device.RunFor(60);
        Press("btCancel");
    });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(form.FileName.isEmpty());
    EXPECT_EQ(device.starts, 1);
    EXPECT_FALSE(waveIn.IsRecording());
    EXPECT_EQ(waveIn.BufferSize(), 0u);
    EXPECT_EQ(Saves(), 0u);
}

TEST_F(Recorder, StopWithNothingRecordingAsksForNoFile) {
    EXPECT_FALSE(Run([&] { Press("btStop"); }));
    EXPECT_EQ(Saves(), 0u);
}

TEST_F(Recorder, TheGroupTurnsRedWhileRecordingAndBackAfter) {
    const QColor saved = form.SavedColor;
    ASSERT_NE(saved, QColor(255, 0, 0));
    Run([&] {
        form.Timer1Timer();
        EXPECT_EQ(form.GroupColor(), saved);
        Press("btRec");
        form.Timer1Timer();
        EXPECT_EQ(form.GroupColor(), QColor(255, 0, 0));
        waveIn.Stop();
        form.Timer1Timer();
        EXPECT_EQ(form.GroupColor(), saved);
    });
    EXPECT_EQ(form.findChild<QTimer*>("Timer1")->interval(), 1500);
}

TEST_F(Recorder, AFileThatCannotBeWrittenIsReportedAndTheSoundKept) {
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
    EXPECT_EQ(test::ReadFile(tmp.file("y.wav")).size(), 44u + 3 * 480);
}

}  // namespace
}  // namespace vqz::ide
