/*
 * Builds the IDE's main window and keeps its commands in step with the documents. The window holds
 * the document tab widget with the compile-error table under it, three status panels and a hint
 * label, and one QAction per command-table row, placed into the tool bars, main menus and popup
 * menus that the bar table describes. Triggered actions run through GuardedCall into CIdeCommands.
 * Every event that can change an enable rule (a tab switch, a document's command state, the
 * clipboard, the focus) runs UpdateActions again. The current tab's index is used directly as the
 * index into pages_, so tabs and pages must stay in the same order.
 */
#include "ide/ui/TMainForm.h"

#include <algorithm>

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "qtsupport/TVQZAbout.h"
#include "ide/core/CHighlightScheme.h"
#include "ide/core/CIdeCommands.h"
#include "ide/core/CommandBars.h"
#include "ide/core/MainFormTexts.h"
#include "ide/core/SynLighterWords.h"
#include "ide/model/CModelPage.h"
#include "ide/ui/DocumentTabs.h"
#include "ide/ui/CommandIcons.h"
#include "ide/ui/ErrorListView.h"
#include "ide/ui/ModelTabView.h"
#include "ide/ui/PropertyGridWidget.h"
#include "ide/ui/TFNew.h"
#include "ide/ui/ScriptEditor.h"
#include "ide/ui/WorkCursors.h"
#include "qtsupport/AfterInput.h"
#include "qtsupport/GuardedCall.h"
#include "qtsupport/Prompts.h"
#include "qtsupport/QtLanguage.h"

namespace vqz::ide {

// The steps run in a fixed order: widgets, then actions, then bars, which look the actions up by
// their row. commands_ is made only after that, so any UpdateActions call fired during setup
// returns at once. The last UpdateActions then sets the first enabled states. ModelEditing can
// forward to documents_ because CreateComponents already made it.
TMainForm::TMainForm(Prompts& prompts, IMessageTexts& compilerTexts, const QString& exePath, QWidget* parent)
    : QMainWindow(parent), prompts_(prompts), compilerTexts_(compilerTexts), pages_(ide_) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QString::fromLatin1(kAppTitle));
    ide_.Host = this;
    ide_.ExePath = exePath;
    InstallModelTabs(ide_);
    CreateComponents();
    CreateActions();
    CreateBars();
    CreateAbout();
    commands_ = std::make_unique<CIdeCommands>(pages_, *this, prompts_);
    commands_->ModelEditing = [this](const CPage& page) { return documents_->ModelEditing(page); };
    ConnectCommands();
    FormCreate();
    UpdateActions();
}

TMainForm::~TMainForm() {
    // Hiding the window as QWidget's destructor does moves the focus; by then this is no longer
    // a TMainForm, so the focus must stop reaching UpdateActions here.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    closing_ = true;  // the documents going change nothing that a command shows
    // The focus leaves the window while its base class closes it: by then there is no form to
    // update.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // The documents' widgets go before the pages they show are cleared.
    documents_->RemoveAll();
    pages_.Clear();
    // SetWorkCursor pushes exactly one entry onto Qt's override-cursor stack, so one restore here
    // balances it.
    if (overrideCursor_) QGuiApplication::restoreOverrideCursor();
}

void TMainForm::CreateComponents() {
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pageControlScript_ = new QTabWidget(client);
    pageControlScript_->setObjectName(QStringLiteral("PageControlScript"));
    // Tab captions use a fixed Arial font of 12 pixels.
    QFont tabFont(QStringLiteral("Arial"));
    tabFont.setPixelSize(12);
    pageControlScript_->setFont(tabFont);
    pageControlScript_->tabBar()->setMouseTracking(true);  // hot tracking
    // The filter lets a click on the tab bar activate the current sub-page again (see
    // eventFilter).
    pageControlScript_->tabBar()->installEventFilter(this);
    layout->addWidget(pageControlScript_, 1);

    // The compile-error list: only the values show; it starts hidden with one empty row.
    valueListError_ = new QTableWidget(1, 2, client);
    valueListError_->setObjectName(QStringLiteral("ValueListError"));
    valueListError_->setFixedHeight(78);
    valueListError_->horizontalHeader()->hide();
    valueListError_->verticalHeader()->hide();
    // The minimum section size must be 0, or the width of 0 below would be raised. Column 0 keeps
    // the key text that ValueListErrorDblClick hands to GoToError, while staying invisible.
    valueListError_->horizontalHeader()->setMinimumSectionSize(0);
    valueListError_->setColumnWidth(0, 0);
    valueListError_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    valueListError_->horizontalHeader()->setStretchLastSection(true);
    valueListError_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    valueListError_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    valueListError_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    valueListError_->hide();
    errorList_ = std::make_unique<ErrorListView>(valueListError_);
    connect(valueListError_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { ValueListErrorDblClick(row); });
    layout->addWidget(valueListError_);
    setCentralWidget(client);
    // Watched so that the pointer entering the documents area clears a stale hint.
    client->installEventFilter(this);

    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    statusBar()->installEventFilter(this);
    // Pixel widths of panels 0 to 2; ShowStatus ignores any other index, and StatusPanel expects 0
    // to 2.
    const int widths[3] = {100, 100, 50};
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panels_[i]->setFixedWidth(widths[i]);
        statusBar()->addWidget(panels_[i]);
    }
    // The hints of the commands have a place of their own beside the panels, which stay.
    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("StatusHint"));
    statusBar()->addWidget(hint_, 1);
    documents_ = new DocumentTabs(pageControlScript_);
}

void TMainForm::CreateActions() {
    // One action per row of the command table, each connected once to its row.
    for (const CommandRow& row : CIdeCommands::Table()) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(row.name));
        // Icons are drawn for the window's current style.
        action->setIcon(CommandImage(row.icon, style()));
        action->setVisible(!row.hidden);
        if (row.run) {
            connect(action, &QAction::triggered, this, [this, &row] {
                // UpdateActions runs after GuardedCall returns, so the enabled states follow
                // whatever the command changed, even when it failed.
                GuardedCall(prompts_, [&] { commands_->Execute(row); });
                UpdateActions();
            });
        }
        // The row's keys are separated by spaces; for example "Ctrl+S F2" gives two sequences.
        // They are only stored here; ConnectCommands and UpdateActions decide when they apply.
        QList<QKeySequence> keys;
        for (const QString& key : QString::fromLatin1(row.keys).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            keys << QKeySequence(key);
        bound_.push_back({&row, action, keys});
    }
}

void TMainForm::CreateBars() {
    for (const BarRow& bar : kCommandBars) {
        QWidget* holder = nullptr;
        // Tool bars get 16x16 icons only; every other bar kind becomes a QMenu.
        if (bar.kind == BarKind::ToolBar) {
            QToolBar* tools = addToolBar(QString());
            tools->setIconSize(QSize(16, 16));
            tools->setToolButtonStyle(Qt::ToolButtonIconOnly);
            tools->installEventFilter(this);
            holder = tools;
        } else {
            auto* menu = new QMenu(this);
            // Menu items write their status tips into hint_ through event(), so the hint is
            // cleared when the menu closes.
            connect(menu, &QMenu::aboutToHide, this, [this] { hint_->clear(); });
            // A menu joins the menu bar only for the MainMenu kind. Popup menus are stored by
            // their ContextMenu value, and every menu is stored by bar in menus_ for
            // LocalizeCaptions.
            if (bar.kind == BarKind::MainMenu) menuBar()->addMenu(menu);
            if (bar.popup != pmNone) popups_[bar.popup] = menu;
            menus_[bar.bar] = menu;
            holder = menu;
        }
        holder->setObjectName(QString::fromLatin1(bar.name));
        for (const BarItem& item : BarItems(bar.bar, CIdeCommands::Table())) {
            if (item.row) {
                // BoundAction matches by row pointer, so one QAction appears in every bar that
                // lists its row, and enabling it affects all of them.
                holder->addAction(BoundAction(*item.row));
                continue;
            }
            // An item without a row is a separator, whose visibility comes from the table.
            auto* separator = new QAction(holder);
            separator->setSeparator(true);
            separator->setVisible(item.visible);
            holder->addAction(separator);
        }
    }
    for (const BoundCommand& command : bound_) addAction(command.action);  // keys work wherever the focus is
}

void TMainForm::ConnectCommands() {
    for (const BoundCommand& command : bound_) {
        if (!command.row->keysWhileEnabled) command.action->setShortcuts(command.keys);  // else set while enabled
    }
    // The events that change what the enable rules look at; the documents' marks and undo
    // histories come through CommandStateChanged.
    connect(pageControlScript_, &QTabWidget::currentChanged, this, &TMainForm::UpdateActions);
    // Another document in front: its state, and its shown tab the cursor, the menu and panel 0.
    connect(pageControlScript_, &QTabWidget::currentChanged, this, [this] {
        ShowActiveState();
        if (const CPage* page = ActivePage())
            if (CSubPage* tab = page->CurrentSubPage()) tab->Activate();
    });
    connect(documents_, &DocumentTabs::CommandStateChanged, this, &TMainForm::UpdateActions);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TMainForm::UpdateActions);
    connect(qApp, &QApplication::focusChanged, this, &TMainForm::UpdateActions);
}

// Enabled is asked for each row in table order. The state is set only when it differs, which
// avoids needless changed signals.
void TMainForm::UpdateActions() {
    if (!commands_ || closing_) return;  // still being built, or going
    for (const BoundCommand& command : bound_) {
        const bool enabled = commands_->Enabled(*command.row);
        if (command.action->isEnabled() != enabled) {
            command.action->setEnabled(enabled);
            // A disabled button gets no leave event: its hint goes now.
            if (!enabled && hint_->text() == command.action->statusTip()) hint_->clear();
        }
        if (!command.row->keysWhileEnabled) continue;
        // For keysWhileEnabled rows the shortcuts are removed while the command is disabled, which
        // frees those keys for the focused widget.
        const QList<QKeySequence> keys = enabled ? command.keys : QList<QKeySequence>();
        if (command.action->shortcuts() != keys) command.action->setShortcuts(keys);
    }
}

void TMainForm::CreateAbout() {
    about_ = CreateProgramAbout(this, prompts_, QStringLiteral("about"), QStringLiteral("VQZ.Flowsmith"));
}

void TMainForm::FormCreate() {
    LocalizeCaptions();
    resize(640, 480);
    // 640x480 becomes the normal size the window returns to when it is no longer maximized.
    setWindowState(windowState() | Qt::WindowMaximized);
    // This is the first SetWorkCursor call, so it pushes the override cursor that the destructor
    // restores.
    SetWorkCursor(crDef);
    synLighter_ = new CHighlightScheme(SynLighterWords(), this);
    synLighter_->LoadFromFile(HighlighterSettingsPath(ide_.ExePath));
    ide_.SynLighter = synLighter_;
    OpenDialogFilter = SaveDialogFilter = FileDialogFilter();
    OpenDialogFolder = SaveDialogFolder = QDir::currentPath();
    ide_.CurrentTool = 0;
    ide_.CanvasColor = 0xFFFFFF;
    ide_.PasteArmed = false;
}

void TMainForm::LocalizeCaptions() {
    for (const BarRow& bar : kCommandBars)
        if (bar.kind == BarKind::MainMenu)
            menus_.at(bar.bar)->setTitle(WithMnemonic(TrCommon(bar.key, bar.def), bar.mnemonic));
    for (const BoundCommand& command : bound_) {
        const CommandTexts& text = command.row->text;
        // Rows without a caption key keep an empty text and no hint.
        if (!text.captionKey) continue;
        command.action->setText(WithMnemonic(Tr(text.captionKey, text.caption), text.mnemonic));
        const QString hint = Tr(text.hintKey, text.hint);
        command.action->setToolTip(hint);
        // One text serves as tool tip and status tip. The status tip reaches hint_ through
        // event(), and UpdateActions compares hint_ against it.
        command.action->setStatusTip(hint);
    }
}

QAction* TMainForm::BoundAction(const CommandRow& row) const {
    // A linear search by pointer identity: row must be an element of the command table itself, not
    // a copy.
    const auto bound = std::find_if(bound_.begin(), bound_.end(), [&row](const BoundCommand& c) { return c.row == &row; });
    return bound == bound_.end() ? nullptr : bound->action;
}

QAction* TMainForm::Action(const QString& name) const {
    // A linear search with a case-sensitive comparison against the row names; null when no row has
    // that name.
    for (const BoundCommand& command : bound_)
        if (name == QLatin1String(command.row->name)) return command.action;
    return nullptr;
}

QString TMainForm::StatusHint() const {
    return hint_->text();
}

QString TMainForm::StatusPanel(int panel) const {
    return panels_[panel]->text();
}

void TMainForm::ShowStatus(int panel, const QString& text) {
    if (panel >= 0 && panel < 3) panels_[panel]->setText(text);
}

CPage* TMainForm::ActivePage() const {
    const int index = pageControlScript_->currentIndex();
    // With no tabs the index is -1, which gives null.
    return index >= 0 && index < pages_.Count() ? &pages_[index] : nullptr;
}

bool TMainForm::UpdateStatusBar() {
    // The commands call it after they create, save, close or build documents.
    UpdateActions();
    ShowActiveState();
    const CPage* page = ActivePage();
    // Panel 0 is cleared only when no document remains; with a document it keeps what the document
    // last showed.
    if (!page) ShowStatus(0, QString());  // no caret and no pointer position without a document
    return page != nullptr;
}

void TMainForm::ShowActiveState() {
    const CPage* page = ActivePage();
    ShowStatus(1, page ? page->State() : QString());
}

bool TMainForm::CloseProject() {
    return commands_->CloseProject();
}

void TMainForm::DropDocumentWidgets(CPage& page) {
    documents_->RemovePage(page);
}

void TMainForm::DropAllDocumentWidgets() {
    documents_->RemoveAll();
}

void TMainForm::ActivatePage(int number) {
    // If the index changes, this fires currentChanged, which updates the actions, panel 1 and the
    // sub-page.
    pageControlScript_->setCurrentIndex(number);
}

void TMainForm::CloseWindow() {
    close();
}

bool TMainForm::RunNewDialog() {
    // Returns false until SetNewFileDialog has supplied a dialog.
    if (!fnew_) return false;
    fnew_->FormShow();
    return prompts_.ShowModal(*fnew_) == QDialog::Accepted;
}

void TMainForm::ShowEditorSettings() {
    if (OnEditorSettings) OnEditorSettings();
}

void TMainForm::ShowAbout() {
    about_->Execute();
}

void TMainForm::ResetErrorList() {
    errorList_->Reset();
}

IErrorSink& TMainForm::ErrorList() {
    return *errorList_;
}

void TMainForm::FocusScriptEditor(CPage& page) {
    if (ScriptEditor* editor = documents_->Editor(page)) editor->setFocus();
}

bool TMainForm::InnerControlHasFocus(const CPage& page) const {
    // A model tab answers as it does for copy and paste: the inner control or the canvas has
    // the focus, not the palette or the property grid beside the canvas.
    const auto* model = dynamic_cast<const CModelPage*>(page.CurrentSubPage());
    if (model && model->View()) return model->View()->InnerControlActive();
    const QTabWidget* inner = documents_->InnerControl(page);
    const QWidget* focus = QApplication::focusWidget();
    // Only the inner tab widget itself or one of its direct children counts; deeper descendants do
    // not.
    return inner && focus && (focus == inner || focus->parentWidget() == inner);
}

void TMainForm::ValueListErrorDblClick(int row) {
    const QTableWidgetItem* key = valueListError_->item(row, 0);
    // A row whose key cell has no item does nothing.
    if (key) GuardedCall(prompts_, [&] { commands_->GoToError(key->text()); });
}

CPage& TMainForm::NewDocument(const QString& path, uint8_t kind) {
    // The tab widget stays hidden while the page and its tab are built. The catch shows it again
    // before rethrowing, so a failing Add or AddPage never leaves the documents area hidden.
    pageControlScript_->hide();
    try {
        CPage& page = pages_.Add(path, kind);
        documents_->AddPage(page);
        // page.Number() is used as the tab index, matching how ActivePage maps tabs to pages.
        pageControlScript_->setCurrentIndex(page.Number());
        pageControlScript_->show();
        if (CSubPage* tab = page.CurrentSubPage()) tab->Activate();  // now that its widgets exist
        return page;
    } catch (...) {
        pageControlScript_->show();
        throw;
    }
}

void TMainForm::SetWorkCursor(int number) {
    workCursor_ = number;
    const QCursor shape = WorkCursorShape(number);
    // The work cursor overrides every control's own cursor, as a screen cursor does.
    if (overrideCursor_) {
        QGuiApplication::changeOverrideCursor(shape);
    } else {
        QGuiApplication::setOverrideCursor(shape);
        overrideCursor_ = true;
    }
    // Only the active document's editor viewport and project tab sheet get the shape; other
    // documents keep what they had.
    if (const CPage* page = ActivePage()) {
        if (ScriptEditor* editor = documents_->Editor(*page)) editor->viewport()->setCursor(shape);
        if (page->IsProjectDocument())
            if (QWidget* sheet = documents_->TabSheet(*page, page->ProjectTab()->TabIndex())) sheet->setCursor(shape);
    }
}

void TMainForm::SetContextMenu(ContextMenu menu) {
    contextMenu_ = menu;
    if (const CPage* page = ActivePage()) {
        if (ScriptEditor* editor = documents_->Editor(*page)) {
            // A menu with no popup, such as pmNone, turns the editor's context menu off.
            editor->setContextMenuPolicy(popups_[menu] ? Qt::CustomContextMenu : Qt::NoContextMenu);
            // Earlier connections from this editor are dropped first, so one right-click never
            // opens two popups.
            disconnect(editor, &QWidget::customContextMenuRequested, this, nullptr);
            if (QMenu* popup = popups_[menu]) {
                connect(editor, &QWidget::customContextMenuRequested, this,
                        [popup, editor](const QPoint& at) { popup->popup(editor->mapToGlobal(at)); });
            }
        }
    }
}

void TMainForm::PopupContextMenu(ContextMenu menu, const QPoint& at) {
    // at is a global screen position; a menu without a popup is ignored.
    if (QMenu* popup = popups_[menu]) popup->popup(at);
}

void TMainForm::HideErrorList() {
    valueListError_->hide();
}

void TMainForm::SelectInnerTab(CPage& page, int tabIndex) {
    documents_->SelectInnerTab(page, tabIndex);
}

void TMainForm::CaptionsChanged(CPage& page) {
    documents_->RefreshCaptions(page);
}

void TMainForm::SetWindowCaption(const QString& caption) {
    setWindowTitle(caption);
}

// The failures and refusals come from the canvas's, key, text, paste and drop handlers: the
// box waits until they returned.
void TMainForm::ShowError(const QString& text) {
    AfterInput(this, [this, text] { prompts_.ShowError(text); });
}

void TMainForm::ShowRefusal(const QString& text) {
    // The warning box is deferred in the same way as ShowError.
    AfterInput(this, [this, text] { prompts_.ShowWarning(text); });
}

void TMainForm::CommitOpenEdits() {
    // Every PropertyGridWidget anywhere under the window commits its pending edit.
    for (PropertyGridWidget* grid : findChildren<PropertyGridWidget*>()) grid->CommitEdit();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    bool mayClose = false;
    GuardedCall(prompts_, [&] { mayClose = CloseProject(); });  // a failed save keeps the window
    if (mayClose)
        event->accept();
    else
        event->ignore();
}

bool TMainForm::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        // Status tips go to hint_, not to QStatusBar's message, so the panels stay visible.
        // Returning true keeps the base class from showing the tip itself.
        hint_->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    // The pointer leaving the window drops the hint.
    if (event->type() == QEvent::Leave) hint_->clear();
    return QMainWindow::event(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    // The hint of a tool button goes when the pointer leaves its tool bar, and at the latest
    // when it comes into the documents or the status bar (a modal dialog in between can keep
    // the tool bar from hearing that the pointer left).
    const bool leftBar = event->type() == QEvent::Leave && qobject_cast<QToolBar*>(watched);
    const bool cameElsewhere = event->type() == QEvent::Enter && (watched == centralWidget() || watched == statusBar());
    if (hint_ && (leftBar || cameElsewhere)) hint_->clear();
    // A click on the already-current tab fires no currentChanged, so the sub-page is activated
    // here instead.
    if (watched == pageControlScript_->tabBar() && event->type() == QEvent::MouseButtonPress) {
        if (const CPage* page = ActivePage())
            if (CSubPage* tab = page->CurrentSubPage()) tab->Activate();
    }
    // The event is never consumed, so it continues to its target.
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace vqz::ide
