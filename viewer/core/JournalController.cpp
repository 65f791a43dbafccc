/*
 * Drives the journal grid and the status panels from the journal source's replies: each view
 * method resets the grid, asks the source through hooks_, and unless the reply is the command's
 * refusal parses its XML into rows. viewMode_, curSessionId_, lastSessionRow_ and lastQuery_
 * remember the current view so Refresh, Back and the deletions can draw it again. Failed tells an
 * ended wait, reported by ReportEndedWait, from a data error shown with the source's reason.
 * FirstShow lays out the sessions view and then connects.
 */
#include "viewer/core/JournalController.h"

#include "qtsupport/LineClient.h"
#include "qtsupport/Prompts.h"
#include "qtsupport/QtLanguage.h"
#include "viewer/core/ReplyXml.h"

namespace vqz::viewer {
namespace {

QString Ready() { return Tr("mesReady", "Готов"); }
QString LoadData() { return Tr("mesLoadData", "Загрузка данных"); }
QString LoadComplete() { return Tr("mesLoadComplete", "Загрузка окончена"); }
QString SessionsName() { return Tr("mesSessions", "Сессии"); }

}  // namespace

JournalController::JournalController(Prompts& prompts, Hooks hooks) : prompts_(prompts), hooks_(std::move(hooks)) {
    // Labels sit at even indices with their values after them: index 3 holds the record count and
    // index 5 the kind of record listed.
    panels_ = {Tr("mesStatus", "Состояние"), QString(), Tr("mesCntRec", "Количество записей"), QStringLiteral("0"),
               Tr("mesTypeRec", "Тип записи"), QString()};
}

QStringList JournalController::SessionHeaders() {
    return {QStringLiteral("ID"),          Tr("mesType", "Тип"),         Tr("mesParam1", "Параметр 1"),
            Tr("mesParam2", "Параметр 2"), Tr("mesParam3", "Параметр 3"), Tr("mesParam4", "Параметр 4"),
            Tr("mesParam5", "Параметр 5"), Tr("mesDataSess", "Дата сессии")};
}

QStringList JournalController::EventHeaders() {
    return {QStringLiteral("ID"),         Tr("mesSessID", "ID Сессии"), Tr("mesTypeSess", "Тип события"),
            Tr("mesCode", "Код"),         Tr("mesInfo", "Сообщение"),   Tr("mesDataMess", "Дата события")};
}

void JournalController::ResetGrid(const QStringList& headers) {
    grid_.Reset(headers);
    panels_[3] = QStringLiteral("0");  // no records listed
}

void JournalController::ResetSessionGrid() {
    ResetGrid(SessionHeaders());
    grid_.SetColumnWidth(0, 50);
    grid_.SetColumnWidth(1, 50);
    grid_.SetColumnWidth(7, 125);
}

void JournalController::FirstShow() {
    LayOutFirstShow();
    ConnectFirstShow();
}

void JournalController::LayOutFirstShow() {
    viewMode_ = kViewSessions;
    ResetSessionGrid();
    // Only the first show fixes the parameter columns at 100; later views leave them to
    // SetWidthForText.
    for (int column = 2; column < 7; ++column) grid_.SetColumnWidth(column, 100);
    panels_[5] = SessionsName();
    curSessionId_ = QStringLiteral("0");
}

void JournalController::ConnectFirstShow() {
    if (hooks_.source().ConnectDB()) {
        SetState(Ready());
    } else if (hooks_.source().WaitEnded()) {
        ReportEndedWait();
    } else {
        // Why, as the view boxes say: refused, no reply in time, no such host...
        prompts_.Message(TrCommon("Error", "Ошибка!"),
                         WithReason(Tr("mesCantConnect", "Невозможно установить соединение с адаптером. Проверьте параметры.")),
                         PromptIcon::Error, PromptButtons::Ok);
        SetState(Tr("mesError", "Ошибка!"));
    }
}

QString JournalController::WithReason(const QString& text) const {
    const QString reason = hooks_.source().FailureReason();
    return reason.isEmpty() ? text : text + QLatin1Char('\n') + reason;
}

void JournalController::ReportEndedWait() {
    // What the grid listed may no longer be so: it lists nothing until the next view.
    ResetGrid(grid_.Headers());
    // The reset wiped row 1 of the events view, so its "..." placeholder, which ShowEvents refuses
    // as an id, is put back.
    if (viewMode_ == kViewEvents) grid_.SetCell(0, 1, QStringLiteral("..."));
    SetState(Tr("mesWaitEnded", "Ожидание прервано."));
    prompts_.Message(TrCommon("Warning", "Внимание!"), WaitEndedText(), PromptIcon::Warning, PromptButtons::Ok);
}

bool JournalController::Failed(const QString& reply, const AdapterCommand& command) {
    // Only the exact refusal reply of this command counts as failure; any other text is parsed as
    // data.
    if (reply != RefusalReply(command)) return false;
    if (hooks_.source().WaitEnded()) {
        ReportEndedWait();
        return true;
    }
    SetState(LoadComplete());
    prompts_.Message(TrCommon("Error", "Ошибка!"), WithReason(Tr("mesGetDataError", "Ошибка при получении данных!")),
                     PromptIcon::Error, PromptButtons::Ok);
    return true;
}

void JournalController::SetWidthForText(int column, const QString& text, int pixelsPerChar) {
    const QString header = grid_.Cell(column, 0);
    // Width is pixelsPerChar per character when the text is longer than the header, else 10 per
    // header character: header "Тип" (3) with "ERROR" (5) at 7 gives 35, with "OK" gives 30. Each
    // written cell sets the width again, so the last row written decides it.
    grid_.SetColumnWidth(column, header.size() < text.size() ? pixelsPerChar * static_cast<int>(text.size())
                                                             : 10 * static_cast<int>(header.size()));
}

// Each session is written into the grid's last row and a new row is then added for the next one,
// so the count RowCount()-2 leaves out the header and that waiting row.
void JournalController::FillSessionRows(const XmlElement& listing) {
    bool wrote = false;
    for (const XmlElement& session : listing.children) {
        const int row = grid_.RowCount() - 1;
        // Children beyond the grid's columns are ignored; a session with fewer children writes
        // fewer cells.
        for (int k = 0; k < static_cast<int>(session.children.size()) && k < grid_.ColumnCount(); ++k) {
            const QString text = LeafText(session.children[k]);
            grid_.SetCell(k, row, text);
            SetWidthForText(k, text, 7);
            wrote = true;
        }
        grid_.AddRow();
        panels_[3] = QString::number(grid_.RowCount() - 2);
    }
    // The waiting row after the last session is dropped only when some cell was written; with no
    // sessions the grid keeps it.
    if (wrote) grid_.RemoveLastRow();
}

void JournalController::ShowAllSessions() {
    SetState(LoadData());
    viewMode_ = kViewSessions;
    panels_[5] = SessionsName();
    eventsEnabled_ = true;
    backEnabled_ = false;
    ResetSessionGrid();
    const QString reply = hooks_.source().GetAllSessions();
    // On a refusal the grid stays reset and the events and back flags stay as just set.
    if (Failed(reply, kGetAllSessions)) return;
    FillSessionRows(ParseXml(reply));
    SetState(LoadComplete());
    // Reselects the row of the session last opened through OpenSelected, so coming back from its
    // events lands on it.
    grid_.SelectRow(lastSessionRow_);
}

void JournalController::ShowQuerySessions(const QueryFilters& filters) {
    viewMode_ = kViewQuery;
    panels_[5] = Tr("mesQuery", "Выборка по сессиям");
    // With every filter empty the query view is entered but nothing is fetched, and the grid keeps
    // what it showed.
    if (filters.AllEmpty()) return;
    eventsEnabled_ = true;
    SetState(LoadData());
    ResetSessionGrid();
    const QString reply = hooks_.source().GetQuerySessions(filters);
    if (Failed(reply, kGetQuerySessions)) return;
    FillSessionRows(ParseXml(reply));
    SetState(LoadComplete());
}

void JournalController::ShowSessionEvents(const QString& session) {
    viewMode_ = kViewEvents;
    SetState(LoadData());
    panels_[5] = Tr("mesEvents", "События");
    eventsEnabled_ = false;
    backEnabled_ = true;
    ResetGrid(EventHeaders());
    grid_.SetColumnWidth(0, 50);
    grid_.SetColumnWidth(1, 50);
    grid_.SetColumnWidth(5, 125);
    grid_.SetCell(0, 1, QStringLiteral("..."));
    const QString reply = hooks_.source().GetSessInfo(session);
    if (Failed(reply, kGetSessInfo)) return;
    const XmlElement log = ParseXml(reply);
    for (const XmlElement& sessionElement : log.children) {
        // Children from index 8 on are the events, one grid row each; the earlier children are
        // skipped.
        for (size_t e = 8; e < sessionElement.children.size(); ++e) {
            // Unlike the session listing, rows are appended after the existing ones, so row 1
            // keeps its "..." placeholder and events start at row 2; RowCount()-2 then counts just
            // the events.
            const int row = grid_.RowCount();
            grid_.AddRow();
            const XmlElement& event = sessionElement.children[e];
            for (int k = 0; k < static_cast<int>(event.children.size()) && k < grid_.ColumnCount(); ++k) {
                const QString text = LeafText(event.children[k]);
                grid_.SetCell(k, row, text);
                SetWidthForText(k, text, 15);
            }
            panels_[3] = QString::number(grid_.RowCount() - 2);
        }
    }
    SetState(LoadComplete());
}

void JournalController::OpenSelected() {
    // While BackRowShown holds, opening returns to all sessions instead of opening a session.
    if (BackRowShown()) {
        ShowAllSessions();
        return;
    }
    const int row = grid_.SelectedRow();
    const QString id = grid_.Cell(0, row);
    // An empty id cell opens nothing.
    if (id.isEmpty()) return;
    curSessionId_ = id;
    // This row is what ShowAllSessions reselects afterwards; ShowEvents does not set it.
    lastSessionRow_ = row;
    ShowSessionEvents(curSessionId_);
}

void JournalController::ShowEvents() {
    const QString id = grid_.Cell(0, grid_.SelectedRow());
    // The "..." placeholder of the events view is no session id.
    if (id.isEmpty() || id == QStringLiteral("...")) return;
    curSessionId_ = id;
    ShowSessionEvents(curSessionId_);
}

void JournalController::Back() {
    if (BackRowShown()) ShowAllSessions();
}

void JournalController::BackButton() {
    Back();
    backEnabled_ = false;
}

void JournalController::Query() {
    QueryFilters filters;
    // A cancelled dialog queries with empty filters, which ShowQuerySessions takes as entering the
    // query view without fetching.
    if (!hooks_.askQuery(filters)) filters = QueryFilters();
    // Kept so Refresh in the query view repeats the same request.
    lastQuery_ = filters;
    ShowQuerySessions(lastQuery_);
}

void JournalController::Refresh() {
    if (viewMode_ == kViewQuery)
        ShowQuerySessions(lastQuery_);
    else if (viewMode_ == kViewSessions)
        ShowAllSessions();
    else if (viewMode_ == kViewEvents)
        ShowSessionEvents(curSessionId_);
}

// After a deletion: the sessions shown afresh and the done text, or the failure in the status and
// the failed text; both in a plain box without an icon. A wait that the user ended is no failure:
// whether anything was deleted is not known. Nor is it when the request went out and its reply did
// not come: the sessions are shown as the service now has them, and the box says so.
void JournalController::ReportDeletion(bool deleted, const QString& doneText, const QString& failedText) {
    if (!deleted && hooks_.source().WaitEnded()) {
        ReportEndedWait();
    } else if (!deleted && hooks_.source().ReplyMissing()) {
        // The reason before the listing's request replaces it.
        const QString text = WithReason(NoReplyText());
        ShowAllSessions();
        prompts_.Message(TrCommon("Warning", "Внимание!"), text, PromptIcon::Warning, PromptButtons::Ok);
    } else if (deleted) {
        ShowAllSessions();
        prompts_.Message(Tr("mesDeleteRecord", "Удаление записи"), doneText, PromptIcon::None, PromptButtons::Ok);
    } else {
        SetState(Tr("mesDeleteError", "Ошибка при удалении"));
        prompts_.Message(Tr("mesError", "Ошибка!"), WithReason(failedText), PromptIcon::None, PromptButtons::Ok);
    }
}

void JournalController::DeleteSelected() {
    const bool yes = prompts_.Message(TrCommon("Warning", "Внимание!"),
                                      Tr("mesDelSelSess", "Удаление сессии повлечет за собой удаление всех событий "
                                                          "данной сессии! Продолжать?"),
                                      PromptIcon::Warning, PromptButtons::YesNo) == PromptAnswer::Yes;
    if (yes) {
        // In the events view column 0 holds event numbers: the session is the one shown.
        const QString session = viewMode_ == kViewEvents ? curSessionId_ : grid_.Cell(0, grid_.SelectedRow());
        const bool deleted = hooks_.source().DeleteSession(session);
        ReportDeletion(deleted, Tr("mesRecordDel", "Запись удалена!"), Tr("mesRecordNotDel", "Запись не удалена!"));
    }
    // Runs whatever the answer, so the status ReportDeletion set gives way to Ready.
    SetState(Ready());
}

void JournalController::DeleteAll() {
    const bool yes = prompts_.Message(TrCommon("Warning", "Внимание!"), Tr("mesYouAreSure", "Вы уверены?"),
                                      PromptIcon::Warning, PromptButtons::YesNo) == PromptAnswer::Yes;
    if (yes) {
        const bool deleted = hooks_.source().DeleteAllSessions();
        ReportDeletion(deleted, Tr("mesJournalDelete", "Журналы удалены!"), Tr("mesUnknownError", "Неизвестная ошибка!"));
    }
    SetState(Ready());
}

void JournalController::Close() {
    try {
        // The source is released when the disconnect succeeds or throws; a plain false keeps it.
        if (hooks_.source().DisconnectDB()) hooks_.releaseSource();
    } catch (...) {
        hooks_.releaseSource();
    }
}

}  // namespace vqz::viewer
