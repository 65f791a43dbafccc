#include "viewer/ui/TMainForm.h"

#include <QCloseEvent>
#include <algorithm>
#include <QDesktopServices>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "qtsupport/TVQZAbout.h"
#include "qtsupport/GuardedCall.h"
#include "qtsupport/LazyIcon.h"
#include "qtsupport/Prompts.h"
#include "qtsupport/QtLanguage.h"
#include "viewer/core/HtmlExport.h"
#include "viewer/core/ViewerSettings.h"

namespace vqz::viewer {

namespace {

constexpr int kPanelWidths[6] = {75, 150, 150, 75, 75, 100};

// Marks the first letter of text that no other entry of the same bar or menu uses yet as the
// entry's mnemonic (Alt and that letter), unless the text marks one itself.
QString WithMnemonic(const QString& text, QString& used) {
    if (text.contains(QLatin1Char('&'))) return text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar letter = text[i].toLower();
        if (!letter.isLetter() || used.contains(letter)) continue;
        used += letter;
        return text.left(i) + QLatin1Char('&') + text.mid(i);
    }
    return text;
}

}  // namespace

TMainForm::TMainForm(Prompts& prompts, QString settingsFile, JournalController::Hooks hooks, Windows windows)
    : prompts_(prompts),
      settingsFile_(std::move(settingsFile)),
      windows_(std::move(windows)),
      wait_([this](const QString& text) {
          if (text.isEmpty())
              statusBar()->clearMessage();
          else
              statusBar()->showMessage(text);
      }),
      commandPrompts_(prompts, [this] { ShowState(); }, [this] { return wait_.CloseAsked(); }) {
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(QStringLiteral("Parlowen"));
    resize(693, 480);

    // The texts in the order in which a fresh message table is to take them: the hints, then
    // the menu captions, then the status bar's labels (by the controller).
    const QString hintEvents = Tr("mesShowEvents", "Показать события сессии");
    const QString hintAllSess = Tr("mesShowAllSes", "Показать все сессии");
    const QString hintBack = Tr("mesBack", "Вернуться");
    const QString hintQuery = Tr("mesQuerySess", "Выборка по сессиям");
    const QString hintDeleteAll = Tr("mesDeleteAllSess", "Удалить все сессии");
    const QString hintDeleteSess = Tr("mesDeleteSelectSess", "Удалить выделенную сессию");
    const QString hintSave = Tr("mesSaveJournal", "Сохранить журнал");
    const QString hintHelp = Tr("mesHelp", "Помощь");

    auto* style = this->style();
    // Main menu: its items trigger the popup's items or run their own commands.
    QString menuLetters;
    auto addMenu = [&](const char* name, const QString& title) {
        QMenu* menu = menuBar()->addMenu(WithMnemonic(title, menuLetters));
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    QMenu* file = addMenu("N1", Tr("mesFile", "Файл"));
    QAction* save = AddAction("mi_Save", Tr("mesSave", "Сохранить журнал"), [this] { Run([this] { ExportHtml(); }); });
    save->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    QAction* exit = AddAction("mi_Exit", Tr("mesExit", "Выйти из программы"), [this] { Run([this] { Exit(); }); });
    exit->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    file->addAction(save);
    file->addSeparator();
    file->addAction(exit);
    QMenu* data = addMenu("N9", Tr("mesData", "Данные"));
    struct Mirror {
        QAction* item;
        const char* target;
    };
    std::vector<Mirror> mirrors;
    auto mirror = [&](const char* name, const QString& text, const char* target) {
        QAction* item = data->addAction(text);
        item->setObjectName(QString::fromLatin1(name));
        mirrors.push_back({item, target});
    };
    mirror("mi_ShowSess", Tr("mesShowAllSess", "Показать все сессии"), "miSessions");
    mirror("mi_Query", Tr("mesQuery", "Выборка по сессиям"), "miQuery");
    mirror("mi_ShowEvn", Tr("mesShowSessEvn", "Показать события сессии"), "miEvents");
    data->addSeparator();
    mirror("mi_Back", Tr("mesBack", "Вернуться"), "miBack");
    data->addSeparator();
    mirror("mi_DeleteSess", Tr("mesDeleteSelSess", "Удалить выбранную сессию"), "miDeleteSession");
    mirror("mi_DeleteAllSess", Tr("mesDeleteAllSess", "Удалить все сессии"), "miDeleteAllSess");
    QMenu* voice = addMenu("N7", Tr("mesVoice", "Звук"));
    voice->addAction(AddAction("miVoiceMess", Tr("mesVoiceMess", "Голосовые сообщения"),
                               [this] { Run([this] { windows_.voiceMessages(); }); }));
    QMenu* options = addMenu("miOptions_1", Tr("mesOptions", "Настройки"));
    options->addAction(AddAction("miOptions", Tr("mesOptions", "Настройки"), [this] { Run([this] { windows_.options(); }); }));
    QMenu* helpMenu = addMenu("N3", Tr("mesHelp", "Помощь"));
    QAction* help = AddAction("N6", Tr("mesHelp", "Помощь"), [this] { Run([this] { Help(); }); });
    help->setShortcut(QKeySequence(Qt::Key_F1));
    helpMenu->addAction(help);
    helpMenu->addSeparator();
    about_ = CreateProgramAbout(this, prompts_, QStringLiteral("VQZAbout"), QStringLiteral("Parlowen"));
    helpMenu->addAction(AddAction("mi_About", Tr("mesAbout", "О нас..."), [this] { Run([this] { about_->Execute(); }); }));

    // The view and delete commands live in the grid's popup menu; buttons and menu items trigger them.
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PMenu"));
    auto popupItem = [&](const char* name, const QString& text, std::function<void()> command) {
        QAction* action = AddAction(name, text, [this, command] { Run(command); });
        popup->addAction(action);
        return action;
    };
    QAction* miSessions = popupItem("miSessions", Tr("mesShowAllSess", "Показать все сессии"), [this] { controller_->ShowAllSessions(); });
    QAction* miQuery = popupItem("miQuery", Tr("mesQuery", "Выборка по сессиям"), [this] { controller_->Query(); });
    QAction* miEvents = popupItem("miEvents", Tr("mesShowSessEvn", "Показать события сессии"), [this] { controller_->ShowEvents(); });
    popup->addSeparator();
    miBack_ = popupItem("miBack", Tr("mesBack", "Вернуться"), [this] { controller_->Back(); });
    popup->addSeparator();
    QAction* miDeleteSession = popupItem("miDeleteSession", Tr("mesDeleteSelSess", "Удалить выбранную сессию"), [this] { controller_->DeleteSelected(); });
    QAction* miDeleteAllSess = popupItem("miDeleteAllSess", Tr("mesDeleteAllSess", "Удалить все сессии"), [this] { controller_->DeleteAll(); });
    for (const Mirror& m : mirrors) {
        QAction* target = findChild<QAction*>(QString::fromLatin1(m.target));
        connect(m.item, &QAction::triggered, target, &QAction::trigger);
    }
    for (QMenu* menu : {file, data, voice, options, helpMenu}) {
        QString letters;
        for (QAction* item : menu->actions())
            if (!item->isSeparator()) item->setText(WithMnemonic(item->text(), letters));
    }
    // F10 opens the first menu, as Alt alone does where the style has no Alt navigation.
    auto* f10 = new QAction(this);
    f10->setShortcut(QKeySequence(Qt::Key_F10));
    connect(f10, &QAction::triggered, this, [this] { menuBar()->setActiveAction(menuBar()->actions().value(0)); });
    addAction(f10);

    // Tool bar: each button shows its hint and gives the focus back to the grid. It cannot be
    // hidden: the window offers no menu of its bars (createPopupMenu).
    auto* tb = addToolBar(QStringLiteral("TB"));
    tb->setObjectName(QStringLiteral("TB"));
    tb->setMovable(false);
    tb->setIconSize(QSize(48, 48));
    auto button = [&](const char* name, QStyle::StandardPixmap icon, const QString& hint, QAction* target) {
        auto* b = new QToolButton(tb);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(LazyStandardIcon(style, icon));  // made when first drawn
        b->setIconSize(QSize(48, 48));
        b->setFixedSize(62, 54);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        if (target) {
            connect(b, &QToolButton::clicked, this, [this, target] {
                target->trigger();
                grid_->setFocus();
            });
        }
        tb->addWidget(b);
        return b;
    };
    tbEvents_ = button("tbEvents", QStyle::SP_FileDialogContentsView, hintEvents, miEvents);
    button("tbAllSess", QStyle::SP_FileDialogDetailedView, hintAllSess, miSessions);
    tbBack_ = button("tbBack", QStyle::SP_ArrowBack, hintBack, nullptr);
    connect(tbBack_, &QToolButton::clicked, this, [this] { Run([this] { controller_->BackButton(); }, true); });
    tb->addSeparator();
    button("tbQuerySess", QStyle::SP_FileDialogListView, hintQuery, miQuery);
    tb->addSeparator();
    button("tbDeleteAll", QStyle::SP_DialogDiscardButton, hintDeleteAll, miDeleteAllSess);
    button("tbDeleteSess", QStyle::SP_TrashIcon, hintDeleteSess, miDeleteSession);
    tb->addSeparator();
    button("tbSave", QStyle::SP_DialogSaveButton, hintSave, save);
    button("tbHelp", QStyle::SP_DialogHelpButton, hintHelp, help);

    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("Grid"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(21);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    QFont headerFont = grid_->horizontalHeader()->font();
    headerFont.setBold(true);
    grid_->horizontalHeader()->setFont(headerFont);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& at) { popup->exec(grid_->viewport()->mapToGlobal(at)); });
    // A double click anywhere in the grid, its header included, acts on the selected row.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { Run([this] { controller_->OpenSelected(); }); });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this] { Run([this] { controller_->OpenSelected(); }); });
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!filling_) controller_->Grid().SelectRow(row + 1);
    });
    grid_->installEventFilter(this);
    setCentralWidget(grid_);
    setFocusProxy(grid_);

    for (int i = 0; i < 6; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QStringLiteral("SB%1").arg(i));
        panels_[i]->setAlignment(Qt::AlignCenter);
        panels_[i]->setMinimumWidth(kPanelWidths[i]);
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        statusBar()->addWidget(panels_[i]);
    }
    statusBar()->setObjectName(QStringLiteral("SB"));
    controller_ = std::make_unique<JournalController>(commandPrompts_, std::move(hooks));
    controller_->Grid().Reset(JournalController::SessionHeaders());
    ShowState();
}

QMenu* TMainForm::createPopupMenu() { return nullptr; }

QAction* TMainForm::AddAction(const char* name, const QString& text, const std::function<void()>& command) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, command);
    addAction(action);
    return action;
}

void TMainForm::Run(const std::function<void()>& command, bool focusGrid) {
    GuardedCall(commandPrompts_, command);
    ShowState();  // also after a failure: the rows loaded so far stay
    if (focusGrid) grid_->setFocus();
}

void TMainForm::ShowState() {
    const JournalGrid& grid = controller_->Grid();
    filling_ = true;
    grid_->setUpdatesEnabled(false);
    grid_->clear();
    grid_->setColumnCount(grid.ColumnCount());
    grid_->setRowCount(grid.RowCount() - 1);
    grid_->setHorizontalHeaderLabels(grid.Headers());
    for (int row = 1; row < grid.RowCount(); ++row) {
        for (int column = 0; column < grid.ColumnCount(); ++column) {
            auto* item = new QTableWidgetItem(grid.Cell(column, row));
            if (column == 0) item->setBackground(palette().button());
            grid_->setItem(row - 1, column, item);
        }
    }
    // The widths are counted in pixels of the grid's original narrow font; scaled to this one.
    // (about 5.5 pixels a character for digits and Cyrillic letters).
    static const QString sample = QStringLiteral("13.12.2026 10:00:00 Параметр");
    const double scale = std::max(1.0, grid_->fontMetrics().horizontalAdvance(sample) / (5.5 * sample.size()));
    // A column is at least as wide as its header and its widest cell, within a cap, so that
    // neither is cut ("1…" for a four-digit number).
    constexpr int kMaxColumnWidth = 400;
    const QFontMetrics cells = grid_->fontMetrics();
    const QFontMetrics headers(grid_->horizontalHeader()->font());
    const int padding = 2 * grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 12;
    for (int column = 0; column < grid.ColumnCount(); ++column) {
        int width = std::max(static_cast<int>(grid.ColumnWidth(column) * scale),
                             headers.horizontalAdvance(grid.Cell(column, 0)) + padding + 8);
        for (int row = 1; row < grid.RowCount() && width < kMaxColumnWidth; ++row)
            width = std::max(width, cells.horizontalAdvance(grid.Cell(column, row)) + padding);
        grid_->setColumnWidth(column, std::min(width, std::max(kMaxColumnWidth, static_cast<int>(grid.ColumnWidth(column) * scale))));
    }
    grid_->selectRow(grid.SelectedRow() - 1);
    // The selected row in sight, also when the selection was restored far down the list.
    if (grid.SelectedRow() >= 1 && grid.SelectedRow() < grid.RowCount())
        grid_->scrollTo(grid_->model()->index(grid.SelectedRow() - 1, 0), QAbstractItemView::PositionAtCenter);
    grid_->setUpdatesEnabled(true);
    filling_ = false;
    for (int i = 0; i < 6; ++i) {
        panels_[i]->setText(controller_->Panels()[i]);
        // A panel fits its text.
        panels_[i]->setMinimumWidth(std::max(kPanelWidths[i], panels_[i]->sizeHint().width()));
    }
    tbEvents_->setEnabled(controller_->EventsEnabled());
    tbBack_->setEnabled(controller_->BackEnabled());
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_) return;
    shown_ = true;
    Run([this] { controller_->LayOutFirstShow(); });
    grid_->setFocus();
    // The connect waits for the service: it starts once the window is on the screen, so that the
    // window appears at once and its wait (or the connect's error) shows over it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!isVisible()) {  // closed before: the next showing connects
                shown_ = false;
                return;
            }
            Run([this] { controller_->ConnectFirstShow(); });
        },
        Qt::QueuedConnection);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    GuardedCall(commandPrompts_, [this] { controller_->Close(); });
    event->accept();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Run([this] { controller_->OpenSelected(); });
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::ExportHtml() {
    ExportJournal(commandPrompts_, ViewerSettings(settingsFile_.toStdString()), controller_->Grid(),
                  QDateTime::currentDateTime());
}

void TMainForm::Help() {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("PARLOWEN.HLP"))));
}

void TMainForm::Exit() {
    if (commandPrompts_.Message(QStringLiteral("Parlowen"), Tr("mesYouAreSure", "Вы уверены?"),
                         PromptIcon::Information, PromptButtons::YesNo) == PromptAnswer::Yes)
        close();
}

}  // namespace vqz::viewer
