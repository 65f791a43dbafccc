#include <gtest/gtest.h>

#include <QRegularExpression>
#include <functional>

#include "FakeJournal.h"
#include "qtsupport/ScriptedPrompts.h"
#include "viewer/core/JournalController.h"

namespace vqz::viewer {
namespace {

using test::FakeJournal;
using test::Listing;
using test::SessionXml;

const QStringList kFirst = {"1", "2", "A", "B", "C", "D", "E", "01.02.2026 10:00:00"};
const QStringList kSecond = {"12345", "3", "Иванов", "", "", "", "", "02.02.2026 11:30:00"};
const QStringList kThird = {"7", "1", "x", "", "", "", "", "03.02.2026"};

// A journal window's core over a scripted service.
struct JournalParts {
    FakeJournal service;
    ScriptedPrompts prompts;
    QueryFilters nextQuery;
    bool queryAccepted = true;
    int released = 0;
    JournalController journal{prompts,
                              {[this]() -> JournalSource& { return service; }, [this] { ++released; },
                               [this](QueryFilters& f) {
                                   f = nextQuery;
                                   return queryAccepted;
                               }}};

    QStringList Row(int row) {
        QStringList cells;
        for (int c = 0; c < journal.Grid().ColumnCount(); ++c) cells << journal.Grid().Cell(c, row);
        return cells;
    }
    QStringList Column0() {
        QStringList cells;
        for (int r = 1; r < journal.Grid().RowCount(); ++r) cells << journal.Grid().Cell(0, r);
        return cells;
    }
};

struct Journal : ::testing::Test, JournalParts {};

TEST_F(Journal, FirstShowConnectsAndLaysOutTheSessionGrid) {
    journal.FirstShow();
    EXPECT_EQ(service.calls, QStringList{"connect"});
    EXPECT_EQ(journal.ViewMode(), "Sess");
    EXPECT_EQ(journal.CurSessionID(), "0");
    EXPECT_EQ(journal.Panels()[1], "Готов");
    EXPECT_EQ(journal.Panels()[3], "0");
    EXPECT_EQ(journal.Panels()[5], "Сессии");
    EXPECT_EQ(journal.Grid().Widths(), (std::vector<int>{50, 50, 100, 100, 100, 100, 100, 125}));
    EXPECT_EQ(journal.Grid().RowCount(), 2);
    EXPECT_EQ(journal.Grid().Headers().at(7), "Дата сессии");

    FakeJournal down;
    down.connectOk = false;
    ScriptedPrompts prompts2;
    JournalController failed(prompts2, {[&]() -> JournalSource& { return down; }, [] {}, {}});
    failed.FirstShow();
    EXPECT_EQ(failed.Panels()[1], "Ошибка!");
    ASSERT_EQ(prompts2.shown.size(), 1u);
    EXPECT_EQ(prompts2.shown[0].icon, PromptIcon::Error);
    EXPECT_EQ(prompts2.shown[0].text, "Невозможно установить соединение с адаптером. Проверьте параметры.");
}

TEST_F(Journal, AllSessionsFillsRowsByPositionAndSizesColumnsByTheLastRow) {
    journal.FirstShow();
    QStringList shortOne = kThird;
    shortOne.removeAt(1);  // no Type: the later fields move one column to the left
    service.allSessions = Listing({kFirst, kSecond, shortOne});
    journal.ShowAllSessions();
    EXPECT_EQ(journal.Grid().RowCount(), 4);
    EXPECT_EQ(Row(1), kFirst);
    EXPECT_EQ(Row(2), kSecond);
    EXPECT_EQ(Row(3), (QStringList{"7", "x", "", "", "", "", "03.02.2026", ""}));
    EXPECT_EQ(journal.Panels()[3], "3");
    EXPECT_EQ(journal.Panels()[1], "Загрузка окончена");
    // Column 0 "ID" with "7": 10 per header character; column 7 kept from row 2: 7 per character.
    EXPECT_EQ(journal.Grid().ColumnWidth(0), 20);
    EXPECT_EQ(journal.Grid().ColumnWidth(6), 10 * 10);
    EXPECT_EQ(journal.Grid().ColumnWidth(7), 7 * 19);

    service.allSessions = Listing({kSecond});
    journal.ShowAllSessions();
    EXPECT_EQ(journal.Grid().ColumnWidth(0), 35);  // five digits under "ID"
    EXPECT_EQ(journal.Grid().ColumnWidth(1), 30);  // one digit under "Тип"
}

TEST_F(Journal, EmptyListingAndFailedRequestKeepTheResetGrid) {
    journal.FirstShow();
    service.allSessions = Listing({kFirst});
    journal.ShowAllSessions();
    service.allSessions = Listing({});
    journal.ShowAllSessions();
    EXPECT_EQ(journal.Grid().RowCount(), 2);
    EXPECT_EQ(Row(1), QStringList(8, QString()));
    EXPECT_EQ(journal.Panels()[3], "0");  // the rows of the view shown
    journal.OpenSelected();               // the empty row opens nothing
    EXPECT_EQ(journal.ViewMode(), "Sess");
    EXPECT_TRUE(prompts.shown.empty());

    service.allSessions = RefusalReply(kGetAllSessions);
    journal.ShowAllSessions();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "Ошибка при получении данных!");
    EXPECT_EQ(journal.Panels()[1], "Загрузка окончена");
}

TEST_F(Journal, EventsViewAndNavigationBack) {
    journal.FirstShow();
    service.allSessions = Listing({kFirst, kSecond, kThird});
    service.sessions["12345"] =
        SessionXml(kSecond, {{"1", "12345", "2", "0", "Вход", "02.02.2026 11:30:01"}, {"2", "12345", "3", "5", "Оператор занят", "x"}});
    service.sessions["1"] = SessionXml(kFirst, {});
    journal.ShowAllSessions();
    journal.Grid().SelectRow(2);
    journal.OpenSelected();
    EXPECT_EQ(service.calls.back(), "info 12345");
    EXPECT_EQ(journal.ViewMode(), "Evn");
    EXPECT_EQ(journal.CurSessionID(), "12345");
    EXPECT_EQ(journal.LastSessionRow(), 2);
    EXPECT_FALSE(journal.EventsEnabled());
    EXPECT_TRUE(journal.BackEnabled());
    EXPECT_EQ(Column0(), (QStringList{"...", "1", "2"}));
    EXPECT_EQ(Row(2), (QStringList{"1", "12345", "2", "0", "Вход", "02.02.2026 11:30:01"}));
    EXPECT_EQ(journal.Panels()[3], "2");
    EXPECT_EQ(journal.Panels()[5], "События");
    EXPECT_EQ(journal.Grid().ColumnWidth(4), 15 * 14);  // the text is longer than its header
    EXPECT_EQ(journal.Grid().ColumnWidth(1), 10 * 9);   // the header is longer than the text

    // Any row of the events view leads back, selecting the row the events were opened from.
    journal.Grid().SelectRow(3);
    journal.OpenSelected();
    EXPECT_EQ(journal.ViewMode(), "Sess");
    EXPECT_EQ(journal.Grid().SelectedRow(), 2);
    EXPECT_FALSE(journal.BackEnabled());

    // Show events does not move the remembered row; a session without events shows the back row.
    journal.Grid().SelectRow(1);
    journal.ShowEvents();
    EXPECT_EQ(Column0(), QStringList{"..."});
    EXPECT_EQ(journal.LastSessionRow(), 2);
    journal.Back();
    EXPECT_EQ(journal.ViewMode(), "Sess");
    journal.Back();  // no back row: nothing
    EXPECT_EQ(service.calls.count("all"), 3);
}

TEST_F(Journal, QueryViewAndCancelledQuery) {
    journal.FirstShow();
    service.allSessions = Listing({kFirst, kSecond});
    journal.ShowAllSessions();
    queryAccepted = false;
    journal.Query();
    EXPECT_EQ(journal.ViewMode(), "Query");
    EXPECT_EQ(journal.Panels()[5], "Выборка по сессиям");
    EXPECT_EQ(journal.Grid().RowCount(), 3);  // kept
    EXPECT_EQ(service.calls.filter("query").size(), 0);

    queryAccepted = true;
    nextQuery.type = "3";
    nextQuery.id = "12345";
    service.query = Listing({kSecond});
    journal.Query();
    EXPECT_EQ(service.calls.back(), "query 3///////12345");
    EXPECT_EQ(Column0(), QStringList{"12345"});

    // From the events the query keeps the back button; pressed there, it only disables itself.
    service.sessions["12345"] = SessionXml(kSecond, {});
    journal.OpenSelected();
    journal.Query();
    EXPECT_TRUE(journal.BackEnabled());
    journal.BackButton();
    EXPECT_FALSE(journal.BackEnabled());
    EXPECT_EQ(journal.ViewMode(), "Query");
    journal.Refresh();
    EXPECT_EQ(service.calls.back(), "query 3///////12345");
}

TEST_F(Journal, BadXmlIsAnErrorAndKeepsTheRowsLoaded) {
    journal.FirstShow();
    service.allSessions = "<LogFile><Session_1><ID>1</ID>";
    EXPECT_THROW(journal.ShowAllSessions(), std::exception);
    service.allSessions = "<LogFile><S><ID>1</ID><Type>2</Type></S><S><ID>2</ID><Type><b/></Type></S></LogFile>";
    EXPECT_THROW(journal.ShowAllSessions(), std::exception);
    EXPECT_EQ(journal.Grid().Cell(0, 1), "1");
    EXPECT_EQ(journal.Panels()[1], "Загрузка данных");
}

// A reply nested millions of levels deep (a broken or hostile peer on the port) is an XML error
// like any other, not the end of the program.
TEST_F(Journal, ADeeplyNestedReplyIsAnXmlError) {
    journal.FirstShow();
    const int depth = 3000000;
    service.allSessions = QStringLiteral("<a>").repeated(depth) + QStringLiteral("</a>").repeated(depth);
    try {
        journal.ShowAllSessions();
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Ошибка в XML-ответе адаптера:"))) << e.what();
    }
}

// "Количество записей" counts the rows of the view shown, whatever the view before held.
TEST_F(Journal, RecordCountIsTheRowsOfTheViewShown) {
    const struct {
        const char* what;
        std::function<void(JournalParts&)> show;
    } cases[] = {
        {"delete all, then an empty journal",
         [](JournalParts& j) {
             j.service.allSessions = Listing({});
             j.prompts.answers = {PromptAnswer::Yes};
             j.journal.DeleteAll();
         }},
        {"a query that finds nothing",
         [](JournalParts& j) {
             j.service.query = Listing({});
             j.nextQuery.type = "9";
             j.journal.Query();
         }},
        {"the events of a session without events",
         [](JournalParts& j) {
             j.service.sessions["1"] = SessionXml(kFirst, {});
             j.journal.OpenSelected();
         }},
        {"a view that failed", [](JournalParts& j) { j.journal.ShowSessionEvents("404"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JournalParts j;
        j.journal.FirstShow();
        j.service.allSessions = Listing({kFirst, kSecond, kThird});
        j.journal.ShowAllSessions();
        ASSERT_EQ(j.journal.Panels()[3], "3");
        c.show(j);
        EXPECT_EQ(j.journal.Panels()[3], "0");
    }
    // And the events that a session has.
    journal.FirstShow();
    service.sessions["1"] = SessionXml(kFirst, {{"9", "1", "1", "1", "i", "d"}, {"10", "1", "2", "2", "j", "e"}});
    journal.ShowSessionEvents("1");
    EXPECT_EQ(journal.Panels()[3], "2");
}

// A wait that the user ended is no failure: the box says that the outcome is not known, and the
// grid lists nothing until the next view shows the journal as it is. The same for each command
// that waits.
TEST_F(Journal, AnEndedWaitSaysTheOutcomeIsNotKnown) {
    const struct {
        const char* what;
        std::function<void(JournalParts&)> run;
    } commands[] = {
        {"all sessions", [](JournalParts& j) { j.journal.ShowAllSessions(); }},
        {"query",
         [](JournalParts& j) {
             j.nextQuery.type = "2";
             j.journal.Query();
         }},
        {"events", [](JournalParts& j) { j.journal.ShowSessionEvents("1"); }},
        {"delete selected",
         [](JournalParts& j) {
             j.prompts.answers = {PromptAnswer::Yes};
             j.journal.DeleteSelected();
         }},
        {"delete all",
         [](JournalParts& j) {
             j.prompts.answers = {PromptAnswer::Yes};
             j.journal.DeleteAll();
         }},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.what);
        JournalParts j;
        j.journal.FirstShow();
        j.service.allSessions = Listing({kFirst, kSecond});
        j.journal.ShowAllSessions();
        j.service.allSessions = RefusalReply(kGetAllSessions);
        j.service.deleteOk = false;
        j.service.waitEnded = true;
        const size_t before = j.prompts.shown.size();
        c.run(j);
        // The delete commands ask first; then one box follows.
        const size_t questions = QString::fromUtf8(c.what).startsWith("delete") ? 1 : 0;
        ASSERT_EQ(j.prompts.shown.size(), before + questions + 1);
        const auto& box = j.prompts.shown.back();
        EXPECT_EQ(box.caption, "Внимание!");
        EXPECT_EQ(box.text, "Ожидание ответа адаптера прервано. Выполнена ли команда, неизвестно.");
        EXPECT_EQ(box.icon, PromptIcon::Warning);
        EXPECT_NE(j.journal.Panels()[1], "Ошибка при удалении");
        EXPECT_TRUE(j.Column0().filter(QRegularExpression("^\\d+$")).isEmpty()) << j.Column0().join(',').toStdString();
        EXPECT_EQ(j.journal.Panels()[3], "0");

        // The next view shows the journal as it is.
        j.service.waitEnded = false;
        j.service.allSessions = Listing({kSecond});
        j.journal.ShowAllSessions();
        EXPECT_EQ(j.Column0(), QStringList{"12345"});
    }

    // An ended connect at the first showing says the same.
    FakeJournal down;
    down.connectOk = false;
    down.waitEnded = true;
    ScriptedPrompts prompts2;
    JournalController failed(prompts2, {[&]() -> JournalSource& { return down; }, [] {}, {}});
    failed.FirstShow();
    ASSERT_EQ(prompts2.shown.size(), 1u);
    EXPECT_EQ(prompts2.shown[0].text, "Ожидание ответа адаптера прервано. Выполнена ли команда, неизвестно.");
}

TEST_F(Journal, DeleteCommands) {
    // The outcome of a delete is a plain box: its own caption, no icon.
    auto expectOutcome = [this](const char* caption, const char* text) {
        ASSERT_FALSE(prompts.shown.empty());
        EXPECT_EQ(prompts.shown.back().caption, caption);
        EXPECT_EQ(prompts.shown.back().text, text);
        EXPECT_EQ(prompts.shown.back().icon, PromptIcon::None);
    };
    journal.FirstShow();
    service.allSessions = Listing({kFirst, kSecond});
    journal.ShowAllSessions();
    journal.Grid().SelectRow(2);

    prompts.answers = {PromptAnswer::No};
    journal.DeleteSelected();
    EXPECT_EQ(service.calls.filter("delete").size(), 0);
    EXPECT_EQ(journal.Panels()[1], "Готов");

    prompts.answers = {PromptAnswer::Yes};
    journal.DeleteSelected();
    EXPECT_EQ(service.calls.filter("delete"), QStringList{"delete 12345"});
    expectOutcome("Удаление записи", "Запись удалена!");
    EXPECT_EQ(journal.ViewMode(), "Sess");

    // In the events view the session shown is deleted, never an event number.
    service.sessions["1"] = SessionXml(kFirst, {{"9", "1", "1", "1", "i", "d"}});
    journal.Grid().SelectRow(1);
    journal.OpenSelected();
    journal.Grid().SelectRow(2);
    service.deleteOk = false;
    prompts.answers = {PromptAnswer::Yes};
    journal.DeleteSelected();
    EXPECT_EQ(service.calls.back(), "delete 1");
    expectOutcome("Ошибка!", "Запись не удалена!");
    EXPECT_EQ(journal.ViewMode(), "Evn");  // not reloaded
    EXPECT_EQ(journal.Panels()[1], "Готов");

    prompts.answers = {PromptAnswer::Yes};
    journal.DeleteAll();
    expectOutcome("Ошибка!", "Неизвестная ошибка!");
    service.deleteOk = true;
    prompts.answers = {PromptAnswer::Yes};
    journal.DeleteAll();
    expectOutcome("Удаление записи", "Журналы удалены!");
    EXPECT_EQ(journal.ViewMode(), "Sess");
}

TEST_F(Journal, CloseReleasesTheClientOnlyWhenTheServiceAgreed) {
    service.disconnectOk = false;
    journal.Close();
    EXPECT_EQ(released, 0);
    service.disconnectOk = true;
    journal.Close();
    EXPECT_EQ(released, 1);
}

}  // namespace
}  // namespace vqz::viewer
