/*
 * Builds a frameless, fixed-size, modal about window of labels over a stretched picture, and
 * handles its input in one event filter installed on the window, the picture and every label. The
 * constructor makes all the widgets once. Each Execute refills the texts and picture in
 * GenerateForm, lays out the labels and shows the window through Prompts, so tests can play it. A
 * click on the window or picture closes it with Accepted, and the web and mail labels open links
 * through OpenUrl and show the link look while hovered.
 */
#include "qtsupport/TVQZAbout.h"

#include <QDesktopServices>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QPixmap>

#include "qtsupport/Prompts.h"

namespace vqz {
namespace {

constexpr int kSize = 300;
// Blue sits in the high byte: 0x669933 gives red 0x33, green 0x99 and blue 0x66 in FromToolkit.
constexpr unsigned kLinkColour = 0x669933;   // toolkit colours: 0x00BBGGRR
constexpr unsigned kLabelColour = 0x990000;

QColor FromToolkit(unsigned bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

void SetFontColour(QLabel* label, unsigned bgr) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, FromToolkit(bgr));
    label->setPalette(palette);
}

}  // namespace

TVQZAbout::TVQZAbout(QWidget* owner, Prompts& prompts, const QString& name)
    : QObject(owner), OpenUrl([](const QUrl& url) { QDesktopServices::openUrl(url); }), prompts_(prompts) {
    setObjectName(name);
    // An empty image, not a missing one: ProgramAboutBox replaces exactly this state on the first
    // Execute, and GenerateForm shows no picture for it.
    aboutBmp_.emplace();
    // Frameless, so there is no title bar; a click, handled in eventFilter, closes the window.
    form_ = new QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint);
    form_->setObjectName(QStringLiteral("F") + name);
    form_->setFixedSize(kSize, kSize);
    form_->setModal(true);
    form_->installEventFilter(this);

    picture_ = new QLabel(form_);
    picture_->setObjectName(QStringLiteral("Im") + name);
    picture_->setGeometry(0, 0, kSize, kSize);
    // The picture stretches to fill the 300 by 300 window whatever its own size.
    picture_->setScaledContents(true);
    picture_->installEventFilter(this);

    product_ = MakeLabel("LabPM", 10, 10, 20, kLinkColour);
    version_ = MakeLabel("LabVI", 160, 40, 14, kLabelColour);
    webSite_ = MakeLabel("LabWS", 30, 200, 10, kLabelColour);
    eMail_ = MakeLabel("LabEM", 30, 215, 10, kLabelColour);
    copyright_ = MakeLabel("LabCR", 30, 230, 10, kLabelColour);
}

TVQZAbout::~TVQZAbout() = default;

// Object names join the prefix and the box's name, e.g. "LabPM" and "Box" give "LabPMBox".
QLabel* TVQZAbout::MakeLabel(const char* prefix, int left, int top, int pointSize, unsigned bgr) {
    auto* label = new QLabel(form_);
    label->setObjectName(QString::fromLatin1(prefix) + objectName());
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->move(left, top);
    QFont font = label->font();
    font.setPointSize(pointSize);
    label->setFont(font);
    SetFontColour(label, bgr);
    label->installEventFilter(this);  // every label keeps its clicks from the window
    return label;
}

void TVQZAbout::SetAboutBmp(const QImage* bitmap) {
    if (!bitmap) {
        aboutBmp_.reset();
        return;
    }
    aboutBmp_ = bitmap->copy();  // our own pixels: the caller's bitmap stays the caller's
}

bool TVQZAbout::Execute() {
    // A second Execute while the window is open returns false and leaves the window alone.
    if (form_->isVisible()) return false;
    GenerateForm();
    // Blocks until the window closes; the result of ShowModal is dropped and Execute still returns
    // true.
    prompts_.ShowModal(*form_);
    return true;
}

void TVQZAbout::GenerateForm() {
    form_->setWindowTitle(caption_);
    if (aboutBmp_ && !aboutBmp_->isNull())
        picture_->setPixmap(QPixmap::fromImage(*aboutBmp_));
    else
        picture_->clear();
    product_->setText(productName_);
    version_->setText(versionInfo_);
    webSite_->setText(WebSiteName);
    eMail_->setText(EMailName);
    copyright_->setText(QStringLiteral("Copyright \u00A9 VQZ Calvarel, ") + Year);
    // Sized to the new texts first, so the widths used for centring below are current.
    for (QLabel* label : {product_, version_, webSite_, eMail_, copyright_}) label->adjustSize();
    for (QLabel* label : {product_, webSite_, eMail_, copyright_})
        label->move((form_->width() - label->width()) / 2, label->y());
    // The version begins at the middle rather than being centred, so it sits in the right half.
    version_->move(form_->width() / 2, version_->y());
    CentreOnOwner();
}

void TVQZAbout::CentreOnOwner() {
    const QWidget* owner = form_->parentWidget();
    // Without an owner the window stays where Qt puts it.
    if (!owner) return;
    // Both windows by their outer bounds: left = owner's left + (owner's width - width) / 2,
    // and the same for the top.
    const QRect outer = owner->window()->frameGeometry();
    const QSize size = form_->frameGeometry().size();
    // E.g. an owner at 100,100 sized 800 by 600 and a 300 by 300 window give 350,250.
    form_->move(outer.left() + (outer.width() - size.width()) / 2, outer.top() + (outer.height() - size.height()) / 2);
}

void TVQZAbout::OnFormClick() {
    // Ends the modal exec that ShowModal started, with Accepted.
    form_->done(QDialog::Accepted);
}

// Only the mail and web labels open anything; the mail address gets a mailto: prefix.
void TVQZAbout::OnLabelClick(QLabel* label) {
    // What the desktop makes of the link is its own affair; the window stays open.
    if (label == eMail_)
        OpenUrl(QUrl(QStringLiteral("mailto:") + EMailURL));
    else if (label == webSite_)
        OpenUrl(QUrl(WebSiteURL));
}

void TVQZAbout::OnLabelEnter(QLabel* label) {
    // The hover look is link colour, underline and a pointing hand; OnLabelLeave undoes each of
    // the three.
    SetFontColour(label, kLinkColour);
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    label->setCursor(Qt::PointingHandCursor);
}

void TVQZAbout::OnLabelLeave(QLabel* label) {
    SetFontColour(label, kLabelColour);
    QFont font = label->font();
    font.setUnderline(false);
    label->setFont(font);
    label->unsetCursor();
}

bool TVQZAbout::eventFilter(QObject* watched, QEvent* event) {
    // Only these two labels act as links; the other labels take part only in swallowing clicks.
    const bool link = watched == webSite_ || watched == eMail_;
    // Non-null for the picture and every label, null for the window.
    auto* label = qobject_cast<QLabel*>(watched);
    switch (event->type()) {
    case QEvent::Show:
        // Once shown, a frame that the desktop may have put round the window is known.
        if (watched == form_) CentreOnOwner();
        break;
    case QEvent::MouseButtonPress:
        // The picture covers the whole window, so most clicks land on it; both close the window
        // and are consumed.
        if (watched == form_ || watched == picture_) {
            OnFormClick();
            return true;
        }
        if (link) OnLabelClick(label);
        // True for every label, links included, so no press on a label reaches the window and
        // closes it.
        return label != nullptr;  // the other labels swallow the click
    case QEvent::Enter:
        if (link) OnLabelEnter(label);
        break;
    case QEvent::Leave:
        if (link) OnLabelLeave(label);
        break;
    default: break;
    }
    // Show, Enter and Leave go on to normal handling after the filter's own work.
    return QObject::eventFilter(watched, event);
}

}  // namespace vqz
