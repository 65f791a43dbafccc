// Enter on a grid runs the selected row's command, which may fail with a real message box (its
// own event loop, closed by a timer as a user would): the box shows only once the grid's key
// handler has returned. Run under ASan as well.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTableWidget>
#include <QToolButton>
#include <QTest>

#include "FakeJournal.h"
#include "VoiceFolder.h"
#include "qtsupport/LivePrompts.h"
#include "tests/platform/TempDir.h"
#include "tests/qtsupport/BoxAfterInput.h"
#include "viewer/ui/TMainForm.h"
#include "viewer/ui/TWaveForm.h"
#include "tests/qtsupport/HangNet.h"

namespace vqz::viewer {
namespace {

using test::ExpectOneBoxAfterTheHandler;

void PressEnter(QTableWidget* grid, int row) {
    grid->setFocus();
    grid->setCurrentCell(row, 0);
    QTest::keyClick(grid, Qt::Key_Return);
}

// The journal window over a scripted service with live boxes, shown and connected.
struct LiveJournalWindow : ::testing::Test {
    test::TempDir dir;
    test::FakeJournal service;
    LivePrompts prompts;
    TMainForm form{prompts, QString::fromStdString(dir.file("parlowen.ini")),
                   {[this]() -> JournalSource& { return service; }, [] {}, [](QueryFilters&) { return false; }},
                   {}};
    test::ModalCloser closer;

    void ShowAndConnect() {
        prompts.SetParent(&form);
        form.show();
        QCoreApplication::processEvents();  // the connect
    }
};

// The events of a session that the service cannot give.
TEST_F(LiveJournalWindow, TheJournalGridsEnterShowsItsBoxAfterTheKey) {
    service.allSessions = test::Listing({{"1", "2", "A", "", "", "", "", "d1"}, {"2", "3", "Б", "", "", "", "", "d2"}});
    ShowAndConnect();
    form.findChild<QAction*>("miSessions")->trigger();
    ASSERT_EQ(form.Grid()->rowCount(), 2);
    ExpectOneBoxAfterTheHandler(closer, [&] { PressEnter(form.Grid(), 1); }, "Ошибка при получении данных!");
    EXPECT_EQ(service.calls.back(), "info 2");
}

// A voice message that cannot be played.
TEST(InputRefusal, TheVoiceMessageGridsEnterShowsItsBoxAfterTheKey) {
    test::VoiceFolder folder{"a.wav"};
    test::SilentPlayer player;
    player.failOpen = true;
    LivePrompts prompts;
    TWaveForm form(player, prompts);
    prompts.SetParent(&form);
    test::ModalCloser closer;
    form.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(form.WaveGrid()->rowCount(), 1);
    ExpectOneBoxAfterTheHandler(closer, [&] { PressEnter(form.WaveGrid(), 0); },
                                QString::fromStdString("cannot open " + folder.dir.file("a.wav")));
    EXPECT_EQ(folder.registry.ReadString(kWavFilesKey, "a.wav"), std::nullopt);  // not marked as played
}

// Help (F1, and its button) in a working folder without the help file: the warning names the
// file looked for.
TEST_F(LiveJournalWindow, HelpWithoutItsFileSaysSoAfterTheKey) {
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.path())));
    ShowAndConnect();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, test::kHangNetMs));
    const QString message = "Файл помощи не найден: " + QString::fromStdString(dir.file("PARLOWEN.HLP"));
    ExpectOneBoxAfterTheHandler(closer, [&] { QTest::keyClick(form.Grid(), Qt::Key_F1); }, message);
    ExpectOneBoxAfterTheHandler(closer, [&] { form.findChild<QToolButton*>("tbHelp")->click(); }, message);
    QDir::setCurrent(before);
}

}  // namespace
}  // namespace vqz::viewer
