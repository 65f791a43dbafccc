/*
 * Lays out the new and rename dialog from top to bottom: the name box, the folder box, and a row
 * of buttons. It passes its texts to and from a CNewDialog, which decides the mode, the captions
 * and whether OK may close. FormShow reads the mode and the look from the state before each
 * showing. OK copies both texts into the state and closes only when the state's check passes, and
 * done tells the state about every close. Keys that press buttons are handled both in
 * keyPressEvent and in an event filter, so each click runs after the key's handler has returned.
 */
#include "ide/ui/TFNew.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ide/core/CNewDialog.h"
#include "ide/core/ScriptText.h"
#include "qtsupport/AfterInput.h"
#include "qtsupport/CaptionWidth.h"
#include "qtsupport/Prompts.h"
#include "qtsupport/QtCp1251.h"

namespace vqz::ide {

TFNew::TFNew(QWidget* parent, CNewDialog& state, Prompts& prompts)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      state_(state),
      prompts_(prompts) {
    setObjectName(QStringLiteral("FNew"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    gbName_ = new QGroupBox(this);
    gbName_->setObjectName(QStringLiteral("gbName"));
    // Heights are fixed at 49 for the name box, 48 for the folder box and 40 for the buttons;
    // FormShow's setFixedSize sets the client height, and the trailing stretch takes whatever is
    // left.
    gbName_->setFixedHeight(49);
    edName_ = new QLineEdit(gbName_);
    edName_->setObjectName(QStringLiteral("edName"));
    edName_->setMaxLength(255);
    auto* nameRow = new QVBoxLayout(gbName_);
    nameRow->setContentsMargins(8, 0, 8, 4);  // the box is 49 pixels high, its title included
    nameRow->addWidget(edName_);
    layout->addWidget(gbName_);

    gbSelectDir_ = new QGroupBox(this);
    gbSelectDir_->setObjectName(QStringLiteral("gbSelectDir"));
    gbSelectDir_->setFixedHeight(48);
    auto* dirRow = new QHBoxLayout(gbSelectDir_);
    dirRow->setContentsMargins(8, 0, 8, 4);
    edDirectory_ = new QLineEdit(gbSelectDir_);
    edDirectory_->setObjectName(QStringLiteral("edDirectory"));
    auto* browse = new QToolButton(gbSelectDir_);
    browse->setObjectName(QStringLiteral("btBrowse"));
    browse->setText(QStringLiteral("..."));
    dirRow->addWidget(edDirectory_);
    dirRow->addWidget(browse);
    layout->addWidget(gbSelectDir_);

    auto* panDown = new QWidget(this);
    panDown->setObjectName(QStringLiteral("panDown"));
    panDown->setFixedHeight(40);
    auto* buttons = new QHBoxLayout(panDown);
    buttons->setContentsMargins(8, 4, 8, 4);
    buttons->addStretch();
    btCancel_ = new QPushButton(panDown);
    btCancel_->setObjectName(QStringLiteral("btCancel"));
    btOK_ = new QPushButton(panDown);
    btOK_->setObjectName(QStringLiteral("btOK"));
    btOK_->setDefault(true);
    QFont bold = btOK_->font();
    bold.setBold(true);
    btOK_->setFont(bold);
    buttons->addWidget(btCancel_);
    buttons->addWidget(btOK_);
    layout->addWidget(panDown);
    layout->addStretch();

    // The filter sees the buttons' key events before the buttons do, so Enter or Space on a
    // focused button is handled in eventFilter.
    btOK_->installEventFilter(this);
    btCancel_->installEventFilter(this);
    connect(btOK_, &QPushButton::clicked, this, &TFNew::btOKClick);
    connect(btCancel_, &QPushButton::clicked, this, &TFNew::btCancelClick);
    connect(browse, &QToolButton::clicked, this, &TFNew::Browse);
    connect(edName_, &QLineEdit::textEdited, this, &TFNew::NameEdited);
    // FormCreate
    btOK_->setText(CNewDialog::OkCaption());
    btCancel_->setText(CNewDialog::CancelCaption());
    state_.Prepare(-1, false, QString());
}

void TFNew::FormShow() {
    btOK_->setText(CNewDialog::OkCaption());
    btCancel_->setText(CNewDialog::CancelCaption());
    // Outside the range of modes from project to script, only the button captions are refreshed.
    if (state_.Kind() < ndProject || state_.Kind() > ndScript) return;
    const NewDialogLook look = state_.Show();
    setWindowTitle(look.caption);
    gbName_->setTitle(look.nameCaption);
    edName_->setText(state_.Name());
    // acceptedName_ starts from the shown name, so the first rejected keystroke has a text to
    // return to.
    acceptedName_ = state_.Name();
    gbSelectDir_->setVisible(look.showDirectory);
    gbSelectDir_->setTitle(look.directoryCaption);
    edDirectory_->setText(state_.DirectoryText());
    setFixedSize(353, look.clientHeight);
    FitCaption(*this);  // the rename captions are longer than 353 pixels hold
    edName_->setFocus();
    edName_->selectAll();
}

void TFNew::btOKClick() {
    state_.SetName(edName_->text());
    state_.SetDirectoryText(edDirectory_->text());
    // When Ok returns false, the dialog stays open, and the texts have already been copied into
    // the state.
    if (state_.Ok(prompts_)) accept();
}

void TFNew::btCancelClick() {
    reject();
}

void TFNew::done(int result) {
    state_.Close();  // however the dialog closes, the rename mode ends with it
    QDialog::done(result);
}

void TFNew::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier, which the mask removes, so it counts as plain Enter;
    // Shift+Enter and Ctrl+Enter go on to QDialog.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // The button a dialog's Enter presses: the default one, which is the focused button when
        // a button has the focus.
        for (QPushButton* button : findChildren<QPushButton*>()) {
            // The first visible default button is taken. If that button is disabled, it still
            // swallows the key but makes no click.
            if (!button->isDefault() || !button->isVisible()) continue;
            if (button->isEnabled()) AfterInput(button, [button] { button->click(); });
            event->accept();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

// A focused button clicks inside its own key handler (Enter on the press, Space on the release):
// the click comes once that handler has returned instead.
bool TFNew::eventFilter(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool space = key->key() == Qt::Key_Space;
    if ((!enter && !space) || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QDialog::eventFilter(watched, event);
    // Enter clicks on the press. Space clicks only on a press that is not an auto-repeat, so
    // holding Space gives one click, and releases never click.
    const bool clicks = event->type() == QEvent::KeyPress ? enter || (space && !key->isAutoRepeat()) : false;
    if (clicks && button->isEnabled()) AfterInput(button, [button] { button->click(); });
    // Every plain Enter or Space event, press or release, is consumed here, even on a disabled
    // button.
    return true;  // the button's own handling of the key, a click inside it, never runs
}

void TFNew::NameEdited(const QString& text) {
    const auto bad = FirstUnencodable(text);
    if (!bad) {
        acceptedName_ = text;
        return;
    }
    // The cursor steps back by the number of characters the edit added. For example, typing one
    // bad character at position 3 of "abcd" leaves a 5-character text with the cursor at 4, and 4
    // - (5 - 4) = 3 puts it back where the character went in.
    const int cursor = edName_->cursorPosition() - static_cast<int>(text.size() - acceptedName_.size());
    edName_->setText(acceptedName_);
    // The position is clamped to the restored text, because after a paste over a selection the
    // difference can exceed the cursor position.
    edName_->setCursorPosition(std::clamp(cursor, 0, static_cast<int>(acceptedName_.size())));
    // The message is built now from the first character that cannot be encoded, but the warning
    // waits until the edit's event has finished.
    AfterInput(this, [this, text = UnencodableCharMessage(*bad)] { prompts_.ShowWarning(text); });
}

void TFNew::Browse() {
    const QString folder = prompts_.FolderName(gbSelectDir_->title(), edDirectory_->text());
    // An empty result leaves the folder text unchanged. A chosen folder gets a trailing slash if
    // it lacks one, so /a/b becomes /a/b/.
    if (!folder.isEmpty()) edDirectory_->setText(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

}  // namespace vqz::ide
