#pragma once
// The journal window without its widgets: the view shown (all sessions, a query result or the
// events of one session), the grid's content, the status bar's panels, the state of the back
// and events buttons, and the commands that navigate, delete and close. The window forwards
// its events here and shows what this holds.
#include <QString>
#include <array>
#include <functional>

#include "viewer/core/JournalGrid.h"
#include "viewer/core/JournalSource.h"

namespace vqz {
class Prompts;
struct XmlElement;
}

namespace vqz::viewer {


inline constexpr const char* kViewSessions = "Sess";
inline constexpr const char* kViewQuery = "Query";
inline constexpr const char* kViewEvents = "Evn";

class JournalController {
public:
    struct Hooks {
        std::function<JournalSource&()> source;     // the client, created on first use
        std::function<void()> releaseSource;       // drops the client after a clean close
        std::function<bool(QueryFilters&)> askQuery;  // the query dialog; false when cancelled
    };

    JournalController(Prompts& prompts, Hooks hooks);

    // The first showing of the window: the session layout, then the connect. A window does the
    // two apart (LayOutFirstShow before it appears, ConnectFirstShow once it is on the screen).
    void FirstShow();
    void LayOutFirstShow();
    void ConnectFirstShow();
    void ShowAllSessions();
    void ShowQuerySessions(const QueryFilters& filters);
    void ShowSessionEvents(const QString& session);

    // A double click on a cell or Enter in the grid: acts on the selected row.
    void OpenSelected();
    void ShowEvents();  // the popup's "show events"
    void Back();
    // The back button: back, and the button disables itself whatever the view.
    void BackButton();
    void Query();       // asks for the filters, then the query view
    void Refresh();
    void DeleteSelected();
    void DeleteAll();
    // The close of the window: disconnects, and drops the client when the service agreed.
    void Close();

    JournalGrid& Grid() { return grid_; }
    const QString& ViewMode() const { return viewMode_; }
    const QString& CurSessionID() const { return curSessionId_; }
    int LastSessionRow() const { return lastSessionRow_; }
    const QueryFilters& LastQuery() const { return lastQuery_; }
    // Status bar panels 0 to 5.
    const std::array<QString, 6>& Panels() const { return panels_; }
    bool EventsEnabled() const { return eventsEnabled_; }
    bool BackEnabled() const { return backEnabled_; }

    static QStringList SessionHeaders();
    static QStringList EventHeaders();

private:
    // An empty grid under the headers, and no records counted.
    void ResetGrid(const QStringList& headers);
    void ResetSessionGrid();
    bool Failed(const QString& reply, const AdapterCommand& command);
    void FillSessionRows(const XmlElement& listing);
    void SetWidthForText(int column, const QString& text, int pixelsPerChar);
    // The text of a failure box, with the client's reason on a line of its own.
    QString WithReason(const QString& text) const;
    void ReportDeletion(bool deleted, const QString& doneText, const QString& failedText);
    // The user ended a wait for the service: the outcome is not known, and the grid lists
    // nothing until the next view shows the journal as it is.
    void ReportEndedWait();
    bool BackRowShown() const { return grid_.Cell(0, 1) == QStringLiteral("..."); }
    void SetState(const QString& text) { panels_[1] = text; }

    Prompts& prompts_;
    Hooks hooks_;
    JournalGrid grid_;
    QString viewMode_;
    QString curSessionId_;
    int lastSessionRow_ = 1;
    QueryFilters lastQuery_;
    std::array<QString, 6> panels_;
    bool eventsEnabled_ = true;
    bool backEnabled_ = false;
};

}  // namespace vqz::viewer
