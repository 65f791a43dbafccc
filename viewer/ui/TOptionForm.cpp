/*
 * The options dialog: journal folder, an adapter address in four boxes, and a port, read from the
 * settings file each time it is shown and written back only on OK. Each box is checked as it is
 * typed in: the folder empties past kMaxFolderLength, the address boxes follow AddressBoxRule and
 * hand on the focus, and the port keeps whole numbers only. Loading and saving run under
 * GuardedCall, so what they throw is shown through the prompts rather than leaving the event
 * handler.
 */
#include "viewer/ui/TOptionForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QValidator>

#include "qtsupport/GuardedCall.h"
#include "qtsupport/Prompts.h"
#include "qtsupport/QtLanguage.h"
#include "viewer/core/DialogRules.h"
#include "viewer/core/ViewerSettings.h"
#include "viewer/ui/DialogParts.h"

namespace vqz::viewer {
namespace {

// Limits what the user types, not what the dialog puts in: a stored host name lands whole in
// the last address box, and the user may still shorten it.
class TypingLimit : public QValidator {
public:
    // The validator is the edit's child and lives as long as it does.
    TypingLimit(QLineEdit* edit, int limit) : QValidator(edit), limit_(limit) {
        // The edit holds the new text while it is checked; the length before it comes from here.
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { shown_ = text.size(); });
    }
    // A text passes if it is within the limit or no longer than the text shown before; with limit
    // 3 and a stored "example.host" (12), deleting a letter gives 11 and passes, typing one gives
    // 13 and is refused, and each shortening lowers the bar.
    State validate(QString& input, int&) const override {
        return input.size() <= limit_ || input.size() <= shown_ ? Acceptable : Invalid;
    }

private:
    int limit_;
    // Starts at 0, so an empty box takes up to limit characters.
    qsizetype shown_ = 0;
};

}  // namespace

TOptionForm::TOptionForm(Prompts& prompts, std::string settingsFile, QWidget* parent)
    : QDialog(parent), prompts_(prompts), settingsFile_(std::move(settingsFile)) {
    setObjectName(QStringLiteral("TOptionForm"));
    setWindowTitle(Tr("mesOptionsFormCaption", "Настройки"));
    auto* grid = new QGridLayout(this);
    MakeFolderRow(grid, 0);
    MakeAddressRow(grid, 1);
    MakePortRow(grid, 2);
    const OkCancelRow buttons = MakeOkCancelRow(this);
    grid->addLayout(buttons.row, 3, 0, 1, 2);
    cancel_ = buttons.cancel;
    // Accept may return without accepting, which leaves the dialog open.
    connect(buttons.ok, &QPushButton::clicked, this, [this] { GuardedCall(prompts_, [this] { Accept(); }); });
    deFolderPath->setMinimumWidth(200);
    grid->setSizeConstraint(QLayout::SetFixedSize);  // a fixed-size dialog
}

void TOptionForm::MakeFolderRow(QGridLayout* grid, int row) {
    deFolderPath = new QLineEdit(this);
    deFolderPath->setObjectName(QStringLiteral("deFolderPath"));
    auto* browse = new QToolButton(this);
    browse->setText(QStringLiteral("..."));
    connect(browse, &QToolButton::clicked, this, [this] {
        const QString folder = prompts_.FolderName(Tr("mesOFLabel1", "Сохранять журналы в"), deFolderPath->text());
        // A chosen folder is stored with a trailing slash.
        if (!folder.isEmpty()) deFolderPath->setText(folder + QLatin1Char('/'));
    });
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(deFolderPath);
    folderRow->addWidget(browse);
    grid->addWidget(new QLabel(Tr("mesOFLabel1", "Сохранять журналы в"), this), row, 0);
    grid->addLayout(folderRow, row, 1);
    connect(deFolderPath, &QLineEdit::textChanged, this, [this](const QString& text) {
        // A longer text empties the field instead of being cut, also when Load puts it in.
        if (text.size() > kMaxFolderLength) deFolderPath->clear();
    });
}

// Four borderless boxes on one white panel read as one address field.
void TOptionForm::MakeAddressRow(QGridLayout* grid, int row) {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel3"));
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    auto* ipRow = new QHBoxLayout(panel);
    ipRow->setContentsMargins(2, 2, 2, 2);
    for (int i = 0; i < 4; ++i) {
        ip[i] = new QLineEdit(panel);
        ip[i]->setObjectName(QStringLiteral("IP_%1").arg(i + 1));
        ip[i]->setFrame(false);
        // Three characters typed per box; a longer text put in by Load is kept.
        ip[i]->setValidator(new TypingLimit(ip[i], 3));
        // Sized to four digits, one more than the typing limit.
        ip[i]->setFixedWidth(ip[i]->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
        ip[i]->setAlignment(Qt::AlignCenter);
        ipRow->addWidget(ip[i]);
        if (i < 3) ipRow->addWidget(new QLabel(QStringLiteral("."), panel));
        connect(ip[i], &QLineEdit::textChanged, this, [this, i] { AddressChanged(i); });
    }
    ipRow->setSpacing(0);
    ipRow->addStretch();
    grid->addWidget(new QLabel(Tr("mesOFLabel2", "IP адрес адаптера"), this), row, 0);
    grid->addWidget(panel, row, 1);
}

void TOptionForm::MakePortRow(QGridLayout* grid, int row) {
    edAdPort = new QLineEdit(this);
    edAdPort->setObjectName(QStringLiteral("edAdPort"));
    edAdPort->setMaxLength(255);
    KeepIntegersOnly(edAdPort);
    grid->addWidget(new QLabel(Tr("mesOFLabel3", "Порт адаптера"), this), row, 0);
    grid->addWidget(edAdPort, row, 1);
}

// Clearing a box emits textChanged again, so this runs once more for that box, or for the next box
// when Advance clears it.
void TOptionForm::AddressChanged(int box) {
    switch (AddressBoxRule(ip[box]->text())) {
        case AddressBoxStep::Clear: ip[box]->clear(); break;
        case AddressBoxStep::Advance:
            if (box < 3) {
                // The next box is emptied before it takes the focus, so typing into it starts
                // afresh.
                ip[box + 1]->clear();
                ip[box + 1]->setFocus();
            } else {
                // After the last box the focus moves on to the port.
                edAdPort->setFocus();
            }
            break;
        case AddressBoxStep::Keep: break;
    }
}

// Read anew at each showing, so edits left by a cancelled showing are dropped.
void TOptionForm::Load() {
    const ViewerSettings settings(settingsFile_);
    edAdPort->setText(settings.Port());
    deFolderPath->setText(settings.Folder());
    const auto boxes = SplitAddress(settings.Ip());
    for (int i = 0; i < 4; ++i) ip[i]->setText(boxes[i]);
    cancel_->setFocus();
}

void TOptionForm::Accept() {
    const auto address = JoinAddress({ip[0]->text(), ip[1]->text(), ip[2]->text(), ip[3]->text()});
    // If the boxes do not join into an address, nothing is written and the dialog stays open.
    if (!address) return;
    ViewerSettings(settingsFile_).Write(*address, edAdPort->text(), deFolderPath->text());
    accept();
}

void TOptionForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Errors of reading the settings are shown, and the dialog still appears.
    GuardedCall(prompts_, [this] { Load(); });
}

}  // namespace vqz::viewer
