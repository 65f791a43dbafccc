/*
 * Shows a WaveList's files in a four-column grid and drives the list through eight commands. Each
 * command is reached from a tool button and from a matching popup item, and Activate is also
 * reached by double-click or Enter. Every command goes through Run, which calls it under
 * GuardedCall and then rebuilds the grid with ShowList; the list's own change callback also
 * rebuilds it. The list numbers rows from 1 and the grid from 0, so each crossing adds or
 * subtracts one. filling_ keeps the grid's selection signals from writing back to the list while
 * the grid is being rebuilt.
 */
#include "viewer/ui/TWaveForm.h"

#include <QHeaderView>
#include <QMenu>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "qtsupport/GuardedCall.h"
#include "qtsupport/LazyIcon.h"
#include "qtsupport/QtLanguage.h"
#include "viewer/ui/EnterKey.h"

namespace vqz::viewer {

namespace {

// A command of the window: its tool bar button and popup item, which share a text, and what it
// does to the list; a separator follows it on the bar and in the popup where separatorAfter is set.
struct WaveCommand {
    const char* button;
    const char* item;
    const char* key;
    const char* russian;
    QStyle::StandardPixmap icon;
    void (*run)(WaveList&);
    bool separatorAfter;
};

// The order here is the order on the bar and in the popup. The separators after Next and Refresh
// split them into playback, refresh and delete groups.
const WaveCommand kCommands[] = {
    {"btPrev", "miPrev", "mesPrev", "Предыдущий", QStyle::SP_MediaSkipBackward, [](WaveList& l) { l.Previous(); }, false},
    {"btPlay", "miPlay", "mesPlay", "Воспроизведение", QStyle::SP_MediaPlay, [](WaveList& l) { l.Play(); }, false},
    {"btPause", "miPause", "mesPause", "Пауза", QStyle::SP_MediaPause, [](WaveList& l) { l.Pause(); }, false},
    {"btStop", "miStop", "mesStop", "Стоп", QStyle::SP_MediaStop, [](WaveList& l) { l.Stop(); }, false},
    {"btNext", "miNext", "mesNext", "Следующий", QStyle::SP_MediaSkipForward, [](WaveList& l) { l.Next(); }, true},
    {"btRefresh", "miRefresh", "mesRefresh", "Обновить данные", QStyle::SP_BrowserReload, [](WaveList& l) { l.Fill(); },
     true},
    {"btDelete", "miDelete", "mesDeleteWaveFile", "Удалить звуковой файл", QStyle::SP_TrashIcon,
     [](WaveList& l) { l.Delete(); }, false},
    {"btDeleteAll", "miDeleteAll", "mesDeleteAllFiles", "Удалить все звуковые файлы", QStyle::SP_DialogDiscardButton,
     [](WaveList& l) { l.DeleteAll(); }, false},
};

}  // namespace

QColor TWaveForm::PlayedColor() { return QColor(0xC0, 0xDC, 0xC0); }

TWaveForm::TWaveForm(AudioPlayer& player, Prompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts), list_(player, prompts) {
    list_.SetOnChange([this] { ShowList(); });
    setObjectName(QStringLiteral("TWaveForm"));
    setWindowTitle(Tr("mesWaveFormCaption", "Голосовые сообщения"));
    setFixedSize(561, 369);  // a fixed-size dialog
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeCommands());
    layout->addWidget(MakeGrid());
}

QToolBar* TWaveForm::MakeCommands() {
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setIconSize(QSize(48, 48));
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("PopupMenu"));
    bar->addSeparator();
    for (const WaveCommand& command : kCommands) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(command.button));
        button->setIcon(LazyStandardIcon(style(), command.icon));  // made when the window is first shown
        button->setIconSize(QSize(48, 48));
        button->setFixedSize(55, 54);
        button->setToolTip(Tr(command.key, command.russian));
        button->setAutoRaise(true);
        // A click runs the command through Run, so the grid is redrawn after it.
        connect(button, &QToolButton::clicked, this, [this, run = command.run] { Run([this, run] { run(list_); }); });
        bar->addWidget(button);
        // The popup item clicks the button instead of calling the command itself, so both paths
        // share one handler.
        QAction* item = popup_->addAction(Tr(command.key, command.russian), button, &QToolButton::click);
        item->setObjectName(QString::fromLatin1(command.item));
        if (command.separatorAfter) {
            bar->addSeparator();
            popup_->addSeparator();
        }
    }
    return bar;
}

QTableWidget* TWaveForm::MakeGrid() {
    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("WaveGrid"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_->exec(grid_->viewport()->mapToGlobal(at)); });
    // Grid row 0 is list row 1; for example, a double-click on the third grid row (row 2)
    // activates list row 3.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row) { Run([this, row] { list_.Activate(row + 1); }); });
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row) {
        // Rebuilding the grid clears it and reselects a row, which emits this signal; filling_
        // stops those emissions from moving the list's selection.
        if (!filling_) list_.SelectRow(row + 1);
    });
    RunOnEnter(grid_, [this] { Run([this] { list_.Activate(list_.SelectedRow()); }); });
    return grid_;
}

void TWaveForm::Run(const std::function<void()>& command) {
    GuardedCall(prompts_, command);
    ShowList();
}

void TWaveForm::ShowList() {
    filling_ = true;
    grid_->clear();
    grid_->setColumnCount(4);
    grid_->setHorizontalHeaderLabels(WaveList::Headers());
    const auto& files = list_.Files();
    // The grid gets one row fewer than RowCount reports: a RowCount of 4 gives grid rows 0 to 2,
    // and those rows are filled from files.
    grid_->setRowCount(list_.RowCount() - 1);
    const QColor fresh = palette().color(QPalette::Midlight);
    for (int i = 0; i < static_cast<int>(files.size()); ++i) {
        const WaveFile& file = files[i];
        const QStringList cells = {QString::number(i + 1), file.name, QString::number(file.size),
                                   WaveList::ModifiedText(file.modified)};
        for (int column = 0; column < 4; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // Played files take the fixed PlayedColor, and the rest take the palette's Midlight
            // colour.
            item->setBackground(file.played ? PlayedColor() : fresh);
            grid_->setItem(i, column, item);
        }
    }
    const int widths[4] = {50, 200, 150, 200};
    for (int column = 0; column < 4; ++column) grid_->setColumnWidth(column, widths[column]);
    // This converts back to 0-based: a selected list row of 1 selects grid row 0.
    grid_->selectRow(list_.SelectedRow() - 1);
    grid_->setFocus();
    filling_ = false;
}

void TWaveForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Opening runs through Run like any command, so the grid shows the list as soon as the window
    // appears.
    Run([this] { list_.Open(); });
    // What the list lacks is said over the window, once the window is on the screen.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The queued call runs after the show has finished. If the window was hidden in
            // between, the message is not shown.
            if (isVisible()) Run([this] { list_.TellWhyEmpty(); });
        },
        Qt::QueuedConnection);
}

}  // namespace vqz::viewer
