/*
 * Builds the connection dialog by hand: two framed groups of labels and read-only edits filled
 * from the connection logic's fields, plus Cancel and OK buttons. OK hands the four shown texts
 * back to the logic, and only when the logic accepts them does the dialog hide and show the main
 * window. Cancel, Escape (through reject) and closing the window all ask the program end to
 * terminate, so the dialog never simply disappears while the main window stays hidden.
 */
#include "configurator/ui/TAdaptCon.h"

#include <QCloseEvent>
#include <algorithm>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "configurator/core/ProgramEnd.h"
#include "configurator/ui/PageWidgets.h"
#include "qtsupport/QtLanguage.h"

namespace vqz::configurator {

namespace {

// Buttons are not shown here: they are children made before the dialog's own show, which shows
// them with it.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int left) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, 149, 80, 25);
    return button;
}

QLineEdit* MakeReadOnlyEdit(QWidget* parent, const char* name, int left, int top, const QString& text) {
    // Every edit is 89 by 21 and read-only, so the values stay as Create gave them.
    QLineEdit* edit = MakeEdit(parent, name, left, top, 89, 21);
    edit->setReadOnly(true);
    edit->setText(text);
    return edit;
}

}  // namespace

TAdaptCon::TAdaptCon(CAdapterClient& client, ProgramEnd& programEnd, QWidget* mainForm)
    : logic_(client), programEnd_(programEnd), mainForm_(mainForm) {
    setObjectName(QStringLiteral("AdaptCon"));
    setWindowTitle(QStringLiteral("Connecting..."));
    setFixedSize(220, 216);
    UseFormLook(this);
    setModal(false);
    // Centres the dialog on the available area of its screen; when no screen is known, this is
    // skipped and Qt's default position stays.
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
    // The fields are read before any edit is made, because each edit starts with its text.
    const ConnectionFields shown = logic_.Create();
    auto* adapter = MakeGroup(this, "GroupBox1", Tr("mesAdapter", "Адаптер"), 2, 0, 207, 70);
    // The last two slots stay null until the second group exists; the loop below reads all four,
    // so both must be set before it runs.
    const QLabel* labels[] = {MakeLabel(adapter, "Label1", Tr("mesIPAdapter", "IP адаптера"), 12, 19, 88, 17),
                              MakeLabel(adapter, "Label2", Tr("mesPortAdapter", "Порт адаптера"), 12, 42, 88, 17),
                              nullptr, nullptr};
    auto* account = MakeGroup(this, "GroupBox2", Tr("mesAut", "Аутентификация"), 3, 70, 206, 70);
    labels[2] = MakeLabel(account, "Label3", Tr("mesUser", "Пользователь"), 12, 19, 88, 17);
    labels[3] = MakeLabel(account, "Label4", Tr("mesPass", "Пароль"), 12, 42, 88, 17);
    // The edits stand right of the widest label (a label sizes itself to its text); where that
    // is further right than designed, the groups and the dialog widen with them.
    int editLeft = 104;
    // Example: a label ending at x 99 gives 105, so the edits move to 105 and everything widens by
    // 1; labels ending at 98 or less keep 104.
    for (const QLabel* label : labels) editLeft = std::max(editLeft, label->geometry().right() + 6);
    const int wider = editLeft - 104;
    if (wider > 0) {
        // The dialog's size is fixed, so it grows through setFixedSize again.
        setFixedSize(width() + wider, height());
        adapter->resize(adapter->width() + wider, adapter->height());
        account->resize(account->width() + wider, account->height());
    }
    ip_ = MakeReadOnlyEdit(adapter, "IP", editLeft, 16, shown.ip);
    port_ = MakeReadOnlyEdit(adapter, "Port", editLeft, 40, shown.port);
    user_ = MakeReadOnlyEdit(account, "User", editLeft, 16, shown.user);
    pass_ = MakeReadOnlyEdit(account, "Pass", editLeft, 40, shown.password);
    UseStarEcho(pass_);
    QPushButton* cancel = MakeButton(this, "Cancel_Btn", "Cancel", 17);
    QPushButton* ok = MakeButton(this, "OK_Btn", "OK", 117);
    // As the default button, OK is pressed by Return anywhere in the dialog.
    ok->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &TAdaptCon::Cancel_BtnClick);
    connect(ok, &QPushButton::clicked, this, &TAdaptCon::OK_BtnClick);
    show();
}

ConnectionFields TAdaptCon::Shown() const { return {ip_->text(), port_->text(), user_->text(), pass_->text()}; }

void TAdaptCon::OK_BtnClick() {
    // When the logic refuses the fields, the dialog stays as it is, and the main window stays
    // hidden.
    if (!logic_.Ok(Shown())) return;
    hide();
    mainForm_->show();
}

void TAdaptCon::Cancel_BtnClick() { programEnd_.Terminate(); }

// Escape lands here; the base reject would only hide the dialog and leave the program with no
// visible window.
void TAdaptCon::reject() { programEnd_.Terminate(); }

void TAdaptCon::closeEvent(QCloseEvent* event) {
    // The close is accepted at once; the program end decides when the program actually stops.
    event->accept();
    programEnd_.Terminate();
}

}  // namespace vqz::configurator
