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

QColor TWaveForm::PlayedColor() { return QColor(0xC0, 0xDC, 0xC0); }

TWaveForm::TWaveForm(AudioPlayer& player, Prompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts), list_(player, prompts) {
    list_.SetOnChange([this] { ShowList(); });
    setObjectName(QStringLiteral("TWaveForm"));
    setWindowTitle(Tr("mesWaveFormCaption", "Голосовые сообщения"));
    setFixedSize(561, 369);  // a fixed-size dialog
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setIconSize(QSize(48, 48));
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu"));
    struct Command {
        const char* button;
        const char* item;
        const char* key;
        const char* def;
        QStyle::StandardPixmap icon;
        std::function<void()> run;
    };
    const Command commands[] = {
        {"btPrev", "miPrev", "mesPrev", "Предыдущий", QStyle::SP_MediaSkipBackward, [this] { list_.Previous(); }},
        {"btPlay", "miPlay", "mesPlay", "Воспроизведение", QStyle::SP_MediaPlay, [this] { list_.Play(); }},
        {"btPause", "miPause", "mesPause", "Пауза", QStyle::SP_MediaPause, [this] { list_.Pause(); }},
        {"btStop", "miStop", "mesStop", "Стоп", QStyle::SP_MediaStop, [this] { list_.Stop(); }},
        {"btNext", "miNext", "mesNext", "Следующий", QStyle::SP_MediaSkipForward, [this] { list_.Next(); }},
        {"btRefresh", "miRefresh", "mesRefresh", "Обновить данные", QStyle::SP_BrowserReload, [this] { list_.Fill(); }},
        {"btDelete", "miDelete", "mesDeleteWaveFile", "Удалить звуковой файл", QStyle::SP_TrashIcon, [this] { list_.Delete(); }},
        {"btDeleteAll", "miDeleteAll", "mesDeleteAllFiles", "Удалить все звуковые файлы", QStyle::SP_DialogDiscardButton,
         [this] { list_.DeleteAll(); }},
    };
    bar->addSeparator();
    for (const Command& command : commands) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(command.button));
        button->setIcon(LazyStandardIcon(style(), command.icon));  // made when the window is first shown
        button->setIconSize(QSize(48, 48));
        button->setFixedSize(55, 54);
        button->setToolTip(Tr(command.key, command.def));
        button->setAutoRaise(true);
        const auto run = command.run;
        connect(button, &QToolButton::clicked, this, [this, run] { Run(run); });
        bar->addWidget(button);
        QAction* item = popup->addAction(Tr(command.key, command.def), button, &QToolButton::click);
        item->setObjectName(QString::fromLatin1(command.item));
        const QByteArray name(command.button);
        if (name == "btNext" || name == "btRefresh") {
            bar->addSeparator();
            popup->addSeparator();
        }
    }
    layout->addWidget(bar);

    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("WaveGrid"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& at) { popup->exec(grid_->viewport()->mapToGlobal(at)); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row) { Run([this, row] { list_.Activate(row + 1); }); });
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!filling_) list_.SelectRow(row + 1);
    });
    RunOnEnter(grid_, [this] { Run([this] { list_.Activate(list_.SelectedRow()); }); });
    layout->addWidget(grid_);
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
    grid_->setRowCount(list_.RowCount() - 1);
    const QColor fresh = palette().color(QPalette::Midlight);
    for (int i = 0; i < static_cast<int>(files.size()); ++i) {
        const WaveFile& file = files[i];
        const QStringList cells = {QString::number(i + 1), file.name, QString::number(file.size),
                                   WaveList::ModifiedText(file.modified)};
        for (int column = 0; column < 4; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setBackground(file.played ? PlayedColor() : fresh);
            grid_->setItem(i, column, item);
        }
    }
    const int widths[4] = {50, 200, 150, 200};
    for (int column = 0; column < 4; ++column) grid_->setColumnWidth(column, widths[column]);
    grid_->selectRow(list_.SelectedRow() - 1);
    grid_->setFocus();
    filling_ = false;
}

void TWaveForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Run([this] { list_.Open(); });
    // What the list lacks is said over the window, once the window is on the screen.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isVisible()) Run([this] { list_.TellWhyEmpty(); });
        },
        Qt::QueuedConnection);
}

}  // namespace vqz::viewer
