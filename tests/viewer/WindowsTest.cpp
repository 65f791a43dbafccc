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

#include "FakeJournal.h"
#include "platform/Registry.h"
#include "qtsupport/ScriptedPrompts.h"
#include "tests/platform/TempDir.h"
#include "viewer/core/AudioPlayer.h"
#include "viewer/core/ViewerSettings.h"
#include "viewer/core/CClient.h"
#include "viewer/ui/ParlowenForms.h"
#include "viewer/ui/TMainForm.h"
#include "viewer/ui/TOptionForm.h"
#include "viewer/ui/TQueryForm.h"
#include "viewer/ui/TWaveForm.h"

namespace vqz::viewer {
namespace {

using test::FakeJournal;
using test::Listing;
using test::SessionXml;

struct MainWindow : ::testing::Test {
    test::TempDir dir;
    FakeJournal service;
    ScriptedPrompts prompts;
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
    form.show();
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

TEST_F(MainWindow, DoubleClickOnTheHeaderActsOnTheSelectedRow) {
    service.allSessions = Listing({{"1", "2", "A", "", "", "", "", "d1"}, {"2", "3", "Б", "", "", "", "", "d2"}});
    service.sessions["2"] = SessionXml({"2", "3", "Б", "", "", "", "", "d2"}, {});
    form.show();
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
    form.show();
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
    form.show();
    service.disconnectOk = false;
    EXPECT_TRUE(form.close());
    EXPECT_EQ(released, 0);
    form.show();
    service.disconnectOk = true;
    prompts.answers = {PromptAnswer::No};
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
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

class SilentPlayer : public AudioPlayer {
public:
    void Open(const QString&) override {}
    void Play() override {}
    void Pause() override {}
    void Stop() override {}
    void Close() override {}
};

TEST(WaveForm, PlayedRowsHaveTheirOwnColour) {
    test::TempDir dir;
    test::ScopedEnv registryDir("VQZ_REGISTRY_DIR", dir.file("registry"));
    Registry registry(Hive::CurrentUser);
    registry.WriteString(kWavFilesKey, "Path", dir.path() + "/");
    test::WriteFile(dir.file("a.wav"), "RIFF");
    test::WriteFile(dir.file("b.wav"), "RIFF");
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

TEST(ParlowenForms, MenuCommandsOpenTheirWindowsThroughPrompts) {
    test::TempDir dir;
    test::ScopedEnv registryDir("VQZ_REGISTRY_DIR", dir.file("registry"));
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
    CClient::ReleaseInstance();
}

}  // namespace
}  // namespace vqz::viewer
