// The viewer's windows on the offscreen platform, driven through their controls.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <QElapsedTimer>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

#include "FakeJournal.h"
#include "VoiceFolder.h"
#include "common/Language.h"
#include "tests/qtsupport/FakeLineServer.h"
#include "platform/Registry.h"
#include "qtsupport/CaptionWidth.h"
#include "qtsupport/LivePrompts.h"
#include "qtsupport/ScriptedPrompts.h"
#include "tests/qtsupport/ModalCloser.h"
#include "tests/platform/TempDir.h"
#include "viewer/core/AudioPlayer.h"
#include "viewer/core/ViewerSettings.h"
#include "viewer/core/CClient.h"
#include "viewer/ui/ParlowenForms.h"
#include "viewer/ui/TMainForm.h"
#include "viewer/ui/TOptionForm.h"
#include "viewer/ui/TQueryForm.h"
#include "viewer/ui/TWaveForm.h"
#include "tests/qtsupport/HangNet.h"

namespace vqz::viewer {
namespace {

using test::FakeJournal;
using test::Listing;
using test::SessionXml;
using test::SilentPlayer;

// Scripted prompts that first let the test look at the window as the box would stand over it.
struct LookingPrompts : ScriptedPrompts {
    std::function<void()> look;
    PromptAnswer Message(const QString& caption, const QString& text, PromptIcon icon, PromptButtons buttons) override {
        if (look) look();
        return ScriptedPrompts::Message(caption, text, icon, buttons);
    }
};

// Shows the journal window and lets it do what follows its first showing (the connect).
void ShowAndConnect(TMainForm& form) {
    form.show();
    QCoreApplication::processEvents();
}

struct MainWindow : ::testing::Test {
    test::TempDir dir;
    FakeJournal service;
    LookingPrompts prompts;
    int released = 0;
    TMainForm form{prompts, QString::fromStdString(dir.file("parlowen.ini")),
                   {[this]() -> JournalSource& { return service; }, [this] { ++released; },
                    [](QueryFilters&) { return false; }},
                   {}};

    template <typename T>
    T* Find(const char* name) {
        T* found = form.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString Panel(int i) { return Find<QLabel>(QStringLiteral("SB%1").arg(i).toLatin1().constData())->text(); }
};

TEST_F(MainWindow, ShowListOpenEventsWithEnterAndGoBack) {
    service.allSessions = Listing({{"1", "2", "A", "", "", "", "", "d1"}, {"2", "3", "Б", "", "", "", "", "d2"}});
    service.sessions["2"] = SessionXml({"2", "3", "Б", "", "", "", "", "d2"}, {{"5", "2", "1", "0", "Меню", "t"}});
    ShowAndConnect(form);
    EXPECT_EQ(service.calls, QStringList{"connect"});
    EXPECT_EQ(Panel(1), "Готов");
    EXPECT_FALSE(Find<QToolButton>("tbBack")->isEnabled());

    Find<QToolButton>("tbAllSess")->click();
    QTableWidget* grid = form.Grid();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(1, 2)->text(), "Б");
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Тип");
    EXPECT_EQ(Panel(3), "2");
    EXPECT_TRUE(grid->hasFocus() || !QApplication::focusWidget());

    grid->setCurrentCell(1, 0);
    QTest::keyClick(grid, Qt::Key_Return);
    QCoreApplication::processEvents();  // the command runs once the key is handled
    EXPECT_EQ(service.calls.back(), "info 2");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 0)->text(), "...");
    EXPECT_EQ(grid->item(1, 4)->text(), "Меню");
    EXPECT_EQ(Panel(5), "События");
    EXPECT_TRUE(Find<QToolButton>("tbBack")->isEnabled());
    EXPECT_FALSE(Find<QToolButton>("tbEvents")->isEnabled());

    Find<QAction>("mi_Back")->trigger();
    EXPECT_EQ(Panel(5), "Сессии");
    EXPECT_EQ(grid->currentRow(), 1);  // the row the events were opened from
}

// The window appears laid out for the sessions; the connect follows by itself once it is on
// the screen, and a failed one is reported over it.
TEST_F(MainWindow, ConnectsByItselfOnceShown) {
    form.show();
    EXPECT_TRUE(service.calls.isEmpty());
    EXPECT_EQ(Panel(5), "Сессии");
    EXPECT_EQ(Panel(1), "");
    QCoreApplication::processEvents();
    EXPECT_EQ(service.calls, QStringList{"connect"});
    EXPECT_EQ(Panel(1), "Готов");
    ShowAndConnect(form);  // shown again: no second connect
    EXPECT_EQ(service.calls, QStringList{"connect"});
}

TEST_F(MainWindow, AFailedConnectIsReportedOverTheShownWindow) {
    service.connectOk = false;
    bool visible = false;
    prompts.look = [&] { visible = form.isVisible(); };
    form.show();
    EXPECT_TRUE(prompts.shown.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_TRUE(visible);
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Error);
    EXPECT_EQ(prompts.shown[0].text, "Невозможно установить соединение с адаптером. Проверьте параметры.");
    EXPECT_EQ(Panel(1), "Ошибка!");
}

TEST_F(MainWindow, AWindowClosedBeforeItsConnectConnectsWhenShownAgain) {
    form.show();
    form.close();
    QCoreApplication::processEvents();
    EXPECT_EQ(service.calls, QStringList{"disconnect"});
    ShowAndConnect(form);
    EXPECT_EQ(service.calls, (QStringList{"disconnect", "connect"}));
    EXPECT_EQ(Panel(1), "Готов");
}

TEST_F(MainWindow, DoubleClickOnTheHeaderActsOnTheSelectedRow) {
    service.allSessions = Listing({{"1", "2", "A", "", "", "", "", "d1"}, {"2", "3", "Б", "", "", "", "", "d2"}});
    service.sessions["2"] = SessionXml({"2", "3", "Б", "", "", "", "", "d2"}, {});
    ShowAndConnect(form);
    Find<QAction>("miSessions")->trigger();
    QTableWidget* grid = form.Grid();
    grid->setCurrentCell(1, 3);
    QHeaderView* header = grid->horizontalHeader();
    const QPoint inFirstColumn(header->sectionViewportPosition(0) + 5, header->height() / 2);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, inFirstColumn);
    EXPECT_EQ(service.calls.back(), "info 2");
    EXPECT_EQ(Panel(5), "События");
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, inFirstColumn);  // in the events view: back
    EXPECT_EQ(Panel(5), "Сессии");
}

TEST_F(MainWindow, AnErrorInAViewIsShownAndTheWindowGoesOn) {
    ShowAndConnect(form);
    service.allSessions = "<LogFile><Session_1>";
    Find<QAction>("miSessions")->trigger();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Error);
    EXPECT_EQ(Panel(1), "Загрузка данных");
    service.allSessions = Listing({});
    Find<QAction>("mi_ShowSess")->trigger();
    EXPECT_EQ(Panel(1), "Загрузка окончена");
}

TEST_F(MainWindow, CloseDisconnectsAndAlwaysCloses) {
    ShowAndConnect(form);
    service.disconnectOk = false;
    EXPECT_TRUE(form.close());
    EXPECT_EQ(released, 0);
    form.show();
    service.disconnectOk = true;
    prompts.answers = {PromptAnswer::No};
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, test::kHangNetMs));
    form.Grid()->setFocus();
    QTest::keyClick(form.Grid(), Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "Вы уверены?");
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Information);
    EXPECT_TRUE(form.isVisible());
    prompts.answers = {PromptAnswer::Yes};
    Find<QAction>("mi_Exit")->trigger();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(released, 1);
}

TEST(OptionForm, FillsTheAddressBoxesAndWritesOnlyAWholeAddress) {
    test::TempDir dir;
    test::WriteFile(dir.file("v.ini"), "[Adapter]\nIP=10.1.20.7\nPort=4444\n");
    ScriptedPrompts prompts;
    TOptionForm form(prompts, dir.file("v.ini"));
    form.show();
    EXPECT_EQ(form.ip[0]->text(), "10");
    EXPECT_EQ(form.ip[1]->text(), "1");
    EXPECT_EQ(form.ip[2]->text(), "20");
    EXPECT_EQ(form.ip[3]->text(), "7");
    EXPECT_EQ(form.edAdPort->text(), "4444");
    EXPECT_EQ(form.deFolderPath->text(), "C:\\");

    form.ip[0]->clear();
    form.ip[0]->setFocus();
    QTest::keyClicks(form.ip[0], "192");
    EXPECT_EQ(form.ip[1]->text(), "");  // cleared, and the focus moved there
    EXPECT_TRUE(form.ip[1]->hasFocus() || !QApplication::focusWidget());
    form.findChild<QPushButton*>("btOK")->click();  // one box empty: nothing written
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(test::ReadFile(dir.file("v.ini")), "[Adapter]\nIP=10.1.20.7\nPort=4444\n");

    QTest::keyClicks(form.ip[1], "256");
    EXPECT_EQ(form.ip[1]->text(), "");
    form.ip[1]->setText("2");
    form.edAdPort->clear();
    QTest::keyClicks(form.edAdPort, "x");
    EXPECT_EQ(form.edAdPort->text(), "");
    form.findChild<QPushButton*>("btOK")->click();
    EXPECT_FALSE(form.isVisible());
    ViewerSettings settings(dir.file("v.ini"));
    EXPECT_EQ(settings.Ip(), "192.2.20.7");
    EXPECT_EQ(settings.Port(), "");
}

TEST(OptionForm, AHostNameLandsWholeInTheLastBoxAndTypingStopsAtThreeCharacters) {
    test::TempDir dir;
    test::WriteFile(dir.file("v.ini"), "[Adapter]\nIP=journal-host\n");
    ScriptedPrompts prompts;
    TOptionForm form(prompts, dir.file("v.ini"));
    form.show();
    EXPECT_EQ(form.ip[0]->text(), "");
    EXPECT_EQ(form.ip[2]->text(), "");
    EXPECT_EQ(form.ip[3]->text(), "journal-host");
    form.ip[3]->setFocus();
    form.ip[3]->end(false);
    QTest::keyClick(form.ip[3], Qt::Key_Backspace);  // shortening it is still typing
    EXPECT_EQ(form.ip[3]->text(), "journal-hos");
    QTest::keyClick(form.ip[3], Qt::Key_X);
    EXPECT_EQ(form.ip[3]->text(), "journal-hos");
    form.ip[0]->setFocus();
    QTest::keyClicks(form.ip[0], "1a2b");
    EXPECT_EQ(form.ip[0]->text(), "1a2");
}

TEST(QueryForm, NumbersOnlyInIdAndTypeAndFiltersOnOk) {
    ScriptedPrompts prompts;
    TQueryForm form(prompts);
    form.show();
    QTest::keyClicks(form.par[0], "1a");
    EXPECT_EQ(form.par[0]->text(), "");
    QTest::keyClicks(form.par[1], "3");
    form.par[2]->insert("Иванов|x");
    form.findChild<QPushButton*>("btOK")->click();  // a bar would add a field: refused here
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "Значение «Иванов|x» нельзя передать адаптеру: символ '|' (U+007C) недопустим.");
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.filters.AllEmpty());
    form.par[2]->setText("Иванов");
    form.findChild<QPushButton*>("btOK")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.filters.type, "3");
    EXPECT_EQ(form.filters.param1, "Иванов");
    EXPECT_TRUE(form.filters.id.isEmpty());
    form.show();  // a new showing empties the edits and the filters
    EXPECT_TRUE(form.filters.AllEmpty());
    EXPECT_EQ(form.par[1]->text(), "");
}

TEST(WaveForm, PlayedRowsHaveTheirOwnColour) {
    test::VoiceFolder folder{"a.wav", "b.wav"};
    Registry& registry = folder.registry;
    registry.WriteString(kWavFilesKey, "b.wav", "1");
    SilentPlayer player;
    ScriptedPrompts prompts;
    TWaveForm form(player, prompts);
    form.show();
    EXPECT_EQ(form.minimumSize(), form.maximumSize());  // a fixed-size dialog
    QTableWidget* grid = form.WaveGrid();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 1)->text(), "a.wav");
    EXPECT_EQ(grid->item(0, 2)->text(), "4");
    EXPECT_NE(grid->item(0, 0)->background().color(), TWaveForm::PlayedColor());
    EXPECT_EQ(grid->item(1, 0)->background().color(), TWaveForm::PlayedColor());
    form.findChild<QToolButton*>("btPlay")->click();  // row 1 is the current track
    EXPECT_EQ(grid->item(0, 0)->background().color(), TWaveForm::PlayedColor());
    EXPECT_EQ(registry.ReadString(kWavFilesKey, "a.wav"), "1");
}

// Without a folder the window lists nothing and, once it is on the screen, says why.
TEST(WaveForm, WithoutAFolderTheShownWindowSaysWhyItListsNothing) {
    test::TempDir dir;
    test::ScopedEnv registryDir("VQZ_REGISTRY_DIR", dir.file("registry"));
    SilentPlayer player;
    ScriptedPrompts prompts;
    TWaveForm form(player, prompts);
    form.show();
    EXPECT_TRUE(prompts.shown.empty());  // not before the window is there
    QCoreApplication::processEvents();
    EXPECT_EQ(form.WaveGrid()->item(0, 1), nullptr);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Warning);
    EXPECT_TRUE(prompts.shown[0].text.contains("Path")) << prompts.shown[0].text.toStdString();
}

// A box raised by a command stands over the view as the command has left it: the list without
// what was deleted, the failure in the status bar.
TEST_F(MainWindow, BoxesOfACommandComeAfterItsView) {
    const QStringList one = {"1", "2", "A", "", "", "", "", "d1"}, two = {"2", "3", "Б", "", "", "", "", "d2"};
    service.allSessions = Listing({one, two});
    ShowAndConnect(form);
    Find<QToolButton>("tbAllSess")->click();
    ASSERT_EQ(form.Grid()->rowCount(), 2);
    QStringList seen;
    prompts.look = [&] { seen << QStringLiteral("%1 rows, %2").arg(form.Grid()->rowCount()).arg(Panel(1)); };

    service.allSessions = Listing({two});
    prompts.answers = {PromptAnswer::Yes, PromptAnswer::Ok};
    form.Grid()->setCurrentCell(0, 0);
    Find<QToolButton>("tbDeleteSess")->click();
    service.allSessions = RefusalReply(kGetAllSessions);
    prompts.answers = {PromptAnswer::Yes, PromptAnswer::Ok};
    Find<QToolButton>("tbDeleteAll")->click();  // deleted, but the listing then fails
    service.deleteOk = false;
    prompts.answers = {PromptAnswer::Yes, PromptAnswer::Ok};
    Find<QToolButton>("tbDeleteAll")->click();
    // The questions, then each outcome over its own view (one empty row after a failed listing).
    EXPECT_EQ(seen, (QStringList{"2 rows, Загрузка окончена", "1 rows, Загрузка окончена", "1 rows, Готов",
                                 "1 rows, Загрузка окончена", "1 rows, Загрузка окончена", "1 rows, Готов",
                                 "1 rows, Ошибка при удалении"}))
        << seen.join(" ; ").toStdString();
    EXPECT_EQ(Panel(1), "Готов");
}

// With thousands of sessions, going back selects the row the events were opened from and
// brings it into sight; columns fit their widest number and the panels their texts.
TEST_F(MainWindow, GoingBackScrollsToTheRowAndColumnsFitTheirCells) {
    std::vector<QStringList> sessions;
    for (int i = 1; i <= 3000; ++i) sessions.push_back({QString::number(i), "1", "", "", "", "", "", "d"});
    service.allSessions = Listing(sessions);
    service.sessions["2900"] = SessionXml({"2900", "1", "", "", "", "", "", "d"}, {});
    form.resize(693, 480);
    ShowAndConnect(form);
    Find<QToolButton>("tbAllSess")->click();
    QTableWidget* grid = form.Grid();
    grid->setCurrentCell(2899, 0);
    QTest::keyClick(grid, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(service.calls.back(), "info 2900");
    Find<QToolButton>("tbBack")->click();
    ASSERT_EQ(grid->currentRow(), 2899);
    const QRect row = grid->visualRect(grid->model()->index(2899, 0));
    EXPECT_TRUE(grid->viewport()->rect().contains(row.center())) << row.y();
    const QFontMetrics metrics = grid->fontMetrics();
    EXPECT_GE(grid->columnWidth(0), metrics.horizontalAdvance(QStringLiteral("3000")) + 8);
    for (int i = 0; i < 6; ++i) {
        auto* panel = Find<QLabel>(QStringLiteral("SB%1").arg(i).toLatin1().constData());
        EXPECT_GE(panel->width(), panel->fontMetrics().horizontalAdvance(panel->text())) << i;
    }
}

// A fresh message table takes the hints first, then the menu captions, then the panel labels;
// the grid has the focus, the menus open from the keyboard, and no bar can be hidden.
TEST(ParlowenWindow, FreshTableOrderFocusAndKeyboardMenus) {
    test::TempDir dir;
    ResetLanguageTable("Parlowen", dir.file("language.ini"));
    FakeJournal service;
    ScriptedPrompts prompts;
    TMainForm form{prompts, QString::fromStdString(dir.file("parlowen.ini")),
                   {[&]() -> JournalSource& { return service; }, [] {}, [](QueryFilters&) { return false; }},
                   {}};
    const std::string file = test::ReadFile(dir.file("language.ini"));
    const auto at = [&](const char* key) { return file.find(std::string(key) + "="); };
    EXPECT_LT(at("mesShowEvents"), at("mesFile"));
    EXPECT_LT(at("mesHelp"), at("mesFile"));
    EXPECT_LT(at("mesAbout"), at("mesStatus"));
    EXPECT_NE(at("mesStatus"), std::string::npos);
    EXPECT_EQ(Translate("mesDeleteAllSess", "Удалить все сессии"), "Удалить все сессии");

    ShowAndConnect(form);
    EXPECT_EQ(form.focusWidget(), form.Grid());
    EXPECT_EQ(form.createPopupMenu(), nullptr);
    QStringList titles;
    for (QAction* menu : form.menuBar()->actions()) titles << menu->text();
    EXPECT_EQ(titles, (QStringList{"&Файл", "&Данные", "&Звук", "&Настройки", "&Помощь"}));
    EXPECT_EQ(form.findChild<QAction*>("mi_ShowSess")->text(), "&Показать все сессии");
    EXPECT_EQ(form.findChild<QAction*>("mi_Query")->text(), "&Выборка по сессиям");
    QAction* f10 = nullptr;
    for (QAction* action : form.actions())
        if (action->shortcut() == QKeySequence(Qt::Key_F10)) f10 = action;
    ASSERT_NE(f10, nullptr);
    f10->trigger();
    EXPECT_EQ(form.menuBar()->activeAction(), form.menuBar()->actions().value(0));
    form.menuBar()->setActiveAction(nullptr);
}

// A long wait for the service (the listing may take up to 10,000 s): the window keeps running,
// shows the wait cursor and what it waits for, and Escape or closing the window ends the wait.
TEST(ParlowenWindow, ALongWaitCanBeEndedAndTheNextCommandConnectsAfresh) {
    test::TempDir dir;
    bool answer = false;
    test::FakeLineServer server("Client connected...\r\n", [&](const QByteArray& line) {
        if (line.startsWith("CONNECT_DB|")) return test::FakeAnswer{"CONNECT_DB|7|\r\n"};
        if (line == "GET_ALL_SESSIONS|" && answer) return test::FakeAnswer{"GET_ALL_SESSIONS|<LogFile/>|\r\n"};
        return test::FakeAnswer{};  // no answer
    });
    test::WriteFile(dir.file("parlowen.ini"), "[Adapter]\nIP=127.0.0.1\nPort=" + std::to_string(server.Port()) + "\n");
    ScriptedPrompts prompts;
    std::unique_ptr<CClient> client;
    TMainForm* shown = nullptr;
    JournalController::Hooks hooks{[&]() -> JournalSource& {
                                       if (!client) client = std::make_unique<CClient>(dir.file("parlowen.ini"), prompts);
                                       client->SetWait(&shown->Wait());
                                       return *client;
                                   },
                                   [] {}, [](QueryFilters&) { return false; }};
    TMainForm form{prompts, QString::fromStdString(dir.file("parlowen.ini")), hooks, {}};
    shown = &form;
    ShowAndConnect(form);
    ASSERT_EQ(form.Controller().Panels()[1], "Готов");

    struct Seen {
        bool waitCursor = false;
        QString status;
        int ticks = 0;
    } seen;
    // The window's timers go on firing during the wait: the tenth tick looks at the window and
    // presses Escape, however slowly the machine runs them.
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (++seen.ticks != 10) return;
        seen.waitCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        seen.status = form.statusBar()->currentMessage();
        QTest::mouseClick(form.findChild<QToolButton*>("tbAllSess"), Qt::LeftButton);  // held back
        QTest::keyClick(form.Grid(), Qt::Key_Escape);
    });
    ticker.start(10);
    // Should neither the key nor the close below end a wait, this does, instead of the wait
    // running on for its 10,000 s.
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [&] { QTest::keyClick(form.Grid(), Qt::Key_Escape); });
    rescue.start(60000);
    form.findChild<QAction*>("miSessions")->trigger();
    EXPECT_TRUE(rescue.isActive()) << "Escape did not end the wait";
    rescue.stop();
    ticker.stop();
    EXPECT_GE(seen.ticks, 10);
    EXPECT_TRUE(seen.waitCursor);
    EXPECT_TRUE(seen.status.contains("GET_ALL_SESSIONS")) << seen.status.toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(form.statusBar()->currentMessage().isEmpty());
    ASSERT_EQ(prompts.shown.size(), 1u);
    // Ending the wait is no failure: the outcome is not known, and the grid lists nothing.
    EXPECT_EQ(prompts.shown[0].caption, "Внимание!");
    EXPECT_EQ(prompts.shown[0].text, "Ожидание ответа адаптера прервано. Выполнена ли команда, неизвестно.");
    EXPECT_EQ(form.Controller().Panels()[1], "Ожидание прервано.");

    // The next command connects afresh and gets its answer.
    answer = true;
    form.findChild<QAction*>("miSessions")->trigger();
    EXPECT_EQ(server.Connections(), 2);
    // The server read the first connection whole before it took the second: a connect and one
    // listing on each, the button pressed during the wait sent nothing.
    EXPECT_EQ(server.Received().size(), 4u);
    EXPECT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(form.Controller().Panels()[1], "Загрузка окончена");

    // Closing the window during a wait ends it; the window closes once the command is over,
    // without the command's failure box.
    answer = false;
    QTimer::singleShot(200, [&] { form.close(); });
    rescue.start(60000);
    form.findChild<QAction*>("miSessions")->trigger();
    EXPECT_TRUE(rescue.isActive()) << "closing the window did not end the wait";
    rescue.stop();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, test::kHangNetMs));
    EXPECT_EQ(prompts.shown.size(), 1u);
}

TEST(ParlowenForms, MenuCommandsOpenTheirWindowsThroughPrompts) {
    test::TempDir dir;
    test::ScopedEnv registryDir("VQZ_REGISTRY_DIR", dir.file("registry"));
    // No service: the client is pointed at a port found closed, not at the default one, where a
    // service may well be listening.
    const test::ClosedPort closed;
    test::WriteFile(dir.file("parlowen.ini"), "[Adapter]\nIP=127.0.0.1\nPort=" + std::to_string(closed.Port()) + "\n");
    ScriptedPrompts prompts;
    {
        ParlowenForms forms(prompts, dir.file("parlowen.ini"), std::make_unique<SilentPlayer>());
        auto trigger = [&](const char* name) { forms.MainForm->findChild<QAction*>(name)->trigger(); };
        prompts.dialogs.push_back([](QDialog& dialog) {
            auto& query = dynamic_cast<TQueryForm&>(dialog);
            query.show();
            query.par[1]->setText("2");
            query.findChild<QPushButton*>("btOK")->click();
            return dialog.result();
        });
        trigger("miQuery");
        trigger("miOptions");
        trigger("miVoiceMess");
        trigger("mi_About");
        QStringList shown;
        for (const auto& s : prompts.shown) shown << s.kind + " " + s.text;
        // The query was taken; with no service the client tried to connect afresh, and the
        // failure says that it could not.
        ASSERT_EQ(shown.size(), 5);
        EXPECT_TRUE(shown[1].startsWith("message Ошибка при получении данных!\nНевозможно установить соединение с адаптером."))
            << shown[1].toStdString();
        shown[1] = "message";
        EXPECT_EQ(shown, (QStringList{"dialog TQueryForm", "message", "dialog TOptionForm", "dialog TWaveForm",
                                      "dialog FVQZAbout"}));
        EXPECT_EQ(forms.MainForm->Controller().LastQuery().type, "2");
    }
}

// The query and voice-message windows are not made before the main window appears; once made,
// each is the same window at every showing, with what it held.
TEST(ParlowenForms, TheQueryAndVoiceWindowsAreMadeWhenFirstOpenedAndKept) {
    test::TempDir dir;
    test::ScopedEnv registryDir("VQZ_REGISTRY_DIR", dir.file("registry"));
    ScriptedPrompts prompts;
    {
        ParlowenForms forms(prompts, dir.file("parlowen.ini"), std::make_unique<SilentPlayer>());
        EXPECT_EQ(forms.MainForm->findChild<TQueryForm*>(), nullptr);
        EXPECT_EQ(forms.MainForm->findChild<TWaveForm*>(), nullptr);
        auto trigger = [&](const char* name) { forms.MainForm->findChild<QAction*>(name)->trigger(); };
        QStringList typed;
        for (const char* text : {"7", ""}) {
            prompts.dialogs.push_back([&typed, text](QDialog& dialog) {
                auto& query = dynamic_cast<TQueryForm&>(dialog);
                typed << query.par[1]->text();
                if (*text) query.par[1]->setText(text);
                return static_cast<int>(QDialog::Rejected);
            });
            trigger("miQuery");
        }
        EXPECT_EQ(typed, (QStringList{"", "7"}));
        EXPECT_EQ(forms.MainForm->findChildren<TQueryForm*>().size(), 1);
        trigger("miVoiceMess");
        trigger("miVoiceMess");
        EXPECT_EQ(forms.MainForm->findChildren<TWaveForm*>().size(), 1);
    }
}

// The real boxes of a delete: the question, then the outcome, whose caption "Удаление записи"
// is longer than its text; each box is as wide as its caption needs.
TEST(LiveBoxes, TheBoxesOfADeleteAreAsWideAsTheirCaptions) {
    test::TempDir dir;
    FakeJournal service;
    service.allSessions = Listing({{"1", "2", "A", "", "", "", "", "d1"}});
    LivePrompts prompts;
    TMainForm form{prompts, QString::fromStdString(dir.file("parlowen.ini")),
                   {[&]() -> JournalSource& { return service; }, [] {}, [](QueryFilters&) { return false; }},
                   {}};
    prompts.SetParent(&form);
    ShowAndConnect(form);
    std::vector<int> needed;
    std::vector<test::ModalCloser::Seen> asked;
    test::ModalCloser closer([&](QWidget& widget) {
        needed.push_back(CaptionWidth(widget));
        auto& box = static_cast<QMessageBox&>(widget);
        if (QAbstractButton* yes = box.button(QMessageBox::Yes)) {  // the user agrees
            asked.push_back({box.windowTitle(), box.text(), box.width()});
            yes->click();
            return false;
        }
        return true;
    });
    form.findChild<QAction*>("miDeleteAllSess")->trigger();
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(asked[0].text, "Вы уверены?");
    EXPECT_GE(asked[0].width, needed[0]);
    EXPECT_EQ(closer.seen[0].caption, "Удаление записи");
    EXPECT_EQ(closer.seen[0].text, "Журналы удалены!");
    EXPECT_GE(closer.seen[0].width, needed[1]);
    EXPECT_EQ(service.calls.filter("delete"), QStringList{"delete all"});
}

// A field far longer than a column is shown by its start; the journal keeps it whole.
TEST_F(MainWindow, AHugeFieldIsShownByItsStart) {
    const QString huge(100000, QLatin1Char('7'));
    service.allSessions = Listing({{"1", "2", huge, "", "", "", "", "d1"}});
    ShowAndConnect(form);
    Find<QToolButton>("tbAllSess")->click();
    QTableWidget* grid = form.Grid();
    ASSERT_EQ(grid->rowCount(), 1);
    const QString shown = grid->item(0, 2)->text();
    EXPECT_EQ(shown, huge.left(1000) + QChar(0x2026));
    EXPECT_EQ(grid->item(0, 0)->text(), "1");
    grid->viewport()->repaint();
}

}  // namespace
}  // namespace vqz::viewer
