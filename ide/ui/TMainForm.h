#pragma once
// The IDE's main window: the document tabs, the status bar, the compile-error list, the menus
// and commands with their texts, the work cursors and the shared highlighter scheme.
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "ide/core/CIdeCommands.h"
#include "ide/core/CIdeHost.h"
#include "ide/core/CIdeState.h"
#include "ide/core/CPageList.h"
#include "ide/core/IProjectWindow.h"

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QTableWidget;

namespace vqz {
class IMessageTexts;
class Prompts;
class TVQZAbout;
}

namespace vqz::ide {

class CHighlightScheme;
class DocumentTabs;
class ErrorListView;
class TFNew;

class TMainForm : public QMainWindow, public CIdeHost, public IProjectWindow {
    Q_OBJECT
public:
    // The compiler's rows take their texts from compilerTexts, which outlives the window.
    TMainForm(Prompts& prompts, IMessageTexts& compilerTexts, const QString& exePath, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Menu captions from the common section, command captions and hints from the program's.
    void LocalizeCaptions();
    // Without documents: empties panel 1 and returns false; else shows the active document's state.
    // Whether the project may close; closes it then (asks to save what is unsaved).
    bool CloseProject();
    // Enables and disables the commands as the state allows; runs whenever something that the
    // enable rules look at changes.
    void UpdateActions();

    // IProjectWindow
    // Creates a document at the end of the list with its tab, and brings that tab to the front.
    CPage& NewDocument(const QString& path, uint8_t kind) override;
    void DropDocumentWidgets(CPage& page) override;
    void DropAllDocumentWidgets() override;
    // The document whose tab is in front, none without documents.
    CPage* ActivePage() const override;
    void ActivatePage(int number) override;
    bool UpdateStatusBar() override;
    void CloseWindow() override;
    bool RunNewDialog() override;
    void ShowEditorSettings() override;
    void ShowAbout() override;
    void ResetErrorList() override;
    IErrorSink& ErrorList() override;
    IMessageTexts& CompilerTexts() override { return compilerTexts_; }
    void FocusScriptEditor(CPage& page) override;
    bool InnerControlHasFocus(const CPage& page) const override;
    void CommitOpenEdits() override;

    // The dialogs made after the window.
    void SetNewFileDialog(TFNew* dialog) { fnew_ = dialog; }
    std::function<void()> OnEditorSettings;
    CIdeCommands& Commands() { return *commands_; }

    CPageList& Pages() { return pages_; }
    CIdeState& Ide() { return ide_; }
    CHighlightScheme& SynLighter() { return *synLighter_; }
    DocumentTabs& Documents() { return *documents_; }
    QAction* Action(const QString& name) const;
    // The command table's rows with the actions made from them, one each, in table order.
    struct BoundCommand {
        const CommandRow* row;
        QAction* action;
        QList<QKeySequence> keys;  // the row's keys, read once
    };
    const std::vector<BoundCommand>& BoundCommands() const { return bound_; }
    QMenu* PopupMenu(ContextMenu menu) const { return popups_[menu]; }
    TVQZAbout& About() { return *about_; }
    QString StatusPanel(int panel) const;
    // The hint of the command under the pointer, beside the panels.
    QString StatusHint() const;
    int WorkCursor() const { return workCursor_; }

    // The file dialogs' settings.
    QString OpenDialogFilter, OpenDialogFolder;
    QString SaveDialogFilter, SaveDialogFolder;

    // CIdeHost
    void ShowStatus(int panel, const QString& text) override;
    void DocumentStateChanged(const CPage&) override { ShowActiveState(); }
    void SetWorkCursor(int number) override;
    void SetContextMenu(ContextMenu menu) override;
    void CommandStateChanged() override { UpdateActions(); }
    void PopupContextMenu(ContextMenu menu, const QPoint& at) override;
    void HideErrorList() override;
    void SelectInnerTab(CPage& page, int tabIndex) override;
    void CaptionsChanged(CPage& page) override;
    void SetWindowCaption(const QString& caption) override;
    void ShowError(const QString& text) override;
    void ShowRefusal(const QString& text) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void CreateComponents();
    // One action per command row, then the menus and tool bars with each action in its places.
    void CreateActions();
    void CreateBars();
    void CreateAbout();
    void ConnectCommands();
    void ValueListErrorDblClick(int row);
    // Status panel 1: the state of the document in front, empty without one.
    void ShowActiveState();
    QAction* BoundAction(const CommandRow& row) const;

    Prompts& prompts_;
    IMessageTexts& compilerTexts_;
    CIdeState ide_;
    CPageList pages_;
    CHighlightScheme* synLighter_ = nullptr;
    QTabWidget* pageControlScript_ = nullptr;
    QTableWidget* valueListError_ = nullptr;
    QLabel* panels_[3] = {};
    QLabel* hint_ = nullptr;
    DocumentTabs* documents_ = nullptr;
    TVQZAbout* about_ = nullptr;
    TFNew* fnew_ = nullptr;
    std::unique_ptr<ErrorListView> errorList_;
    std::unique_ptr<CIdeCommands> commands_;
    std::vector<BoundCommand> bound_;
    std::map<CommandBar, QMenu*> menus_;
    QMenu* popups_[pmScript + 1] = {};
    ContextMenu contextMenu_ = pmNone;
    int workCursor_ = 0;
    bool overrideCursor_ = false;
    bool closing_ = false;
};

}  // namespace vqz::ide
