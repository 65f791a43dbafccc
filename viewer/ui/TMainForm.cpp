#include "viewer/ui/TMainForm.h"

#include <QCloseEvent>
#include <algorithm>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>

#include "qtsupport/AfterInput.h"
#include "qtsupport/TVQZAbout.h"
#include "qtsupport/GuardedCall.h"
#include "qtsupport/Prompts.h"
#include "qtsupport/QtLanguage.h"
#include "viewer/core/HelpFile.h"
#include "viewer/core/HtmlExport.h"
#include "viewer/core/ViewerSettings.h"
#include "viewer/ui/EnterKey.h"

namespace vqz::viewer {

namespace {

constexpr int kPanelWidths[6] = {75, 150, 150, 75, 75, 100};

// A cell shows the start of a longer text: no column is that wide, and measuring or painting the
// whole of a field megabytes long would take memory in proportion to all of it. The journal's
// own grid keeps the whole text (exports take it from there).
constexpr qsizetype kShownCellChars = 1000;

QString ShownText(const QString& text) {
    return text.size() > kShownCellChars ? text.left(kShownCellChars) + QChar(0x2026) : text;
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
    about_ = CreateProgramAbout(this, prompts_, QStringLiteral("VQZAbout"), QStringLiteral("Parlowen"));
    const std::vector<QAction*> actions = MakeActions();
    MakeToolBar(actions);
    MakeGrid(MakeMenus(actions));
    MakeStatusBar();
    controller_ = std::make_unique<JournalController>(commandPrompts_, std::move(hooks));
    controller_->Grid().Reset(JournalController::SessionHeaders());
    ShowState();
}

void TMainForm::MakeGrid(QMenu* popup) {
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
    RunOnEnter(grid_, [this] { Run([this] { controller_->OpenSelected(); }); });
    setCentralWidget(grid_);
    setFocusProxy(grid_);
}

void TMainForm::MakeStatusBar() {
    for (int i = 0; i < 6; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QStringLiteral("SB%1").arg(i));
        panels_[i]->setAlignment(Qt::AlignCenter);
        panels_[i]->setMinimumWidth(kPanelWidths[i]);
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        statusBar()->addWidget(panels_[i]);
    }
    statusBar()->setObjectName(QStringLiteral("SB"));
}

QMenu* TMainForm::createPopupMenu() { return nullptr; }

void TMainForm::Run(const std::function<void()>& command) {
    GuardedCall(commandPrompts_, command);
    ShowState();  // also after a failure: the rows loaded so far stay
}

void TMainForm::ShowState() {
    const JournalGrid& grid = controller_->Grid();
    filling_ = true;
    grid_->setUpdatesEnabled(false);
    FillGrid(grid);
    FitColumns(grid);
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
    for (const SwitchedButton& b : switchedButtons_) b.button->setEnabled(b.enabled(*controller_));
}

void TMainForm::FillGrid(const JournalGrid& grid) {
    grid_->clear();
    grid_->setColumnCount(grid.ColumnCount());
    grid_->setRowCount(grid.RowCount() - 1);
    grid_->setHorizontalHeaderLabels(grid.Headers());
    for (int row = 1; row < grid.RowCount(); ++row) {
        for (int column = 0; column < grid.ColumnCount(); ++column) {
            auto* item = new QTableWidgetItem(ShownText(grid.Cell(column, row)));
            if (column == 0) item->setBackground(palette().button());
            grid_->setItem(row - 1, column, item);
        }
    }
}

void TMainForm::FitColumns(const JournalGrid& grid) {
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
            width = std::max(width, cells.horizontalAdvance(ShownText(grid.Cell(column, row))) + padding);
        grid_->setColumnWidth(column, std::min(width, std::max(kMaxColumnWidth, static_cast<int>(grid.ColumnWidth(column) * scale))));
    }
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

void TMainForm::ExportHtml() {
    ExportJournal(commandPrompts_, ViewerSettings(settingsFile_.toStdString()), controller_->Grid(),
                  QDateTime::currentDateTime());
}

// F1 is a key: the file is opened, or its box shown, once the key is handled.
void TMainForm::Help() {
    AfterInput(this, [this] {
        GuardedCall(commandPrompts_, [this] {
            OpenHelpFile(commandPrompts_,
                         [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
        });
    });
}

void TMainForm::About() { about_->Execute(); }

void TMainForm::Exit() {
    if (commandPrompts_.Message(QStringLiteral("Parlowen"), Tr("mesYouAreSure", "Вы уверены?"),
                         PromptIcon::Information, PromptButtons::YesNo) == PromptAnswer::Yes)
        close();
}

}  // namespace vqz::viewer
