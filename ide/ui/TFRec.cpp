/*
 * Builds the fixed-size recorder dialog: three flat buttons with painted record, stop and cancel
 * glyphs inside a group box, and a timer that paints the box red while the CWaveIn captures.
 * Record starts the capture or warns why it cannot. Stop ends the capture, asks for a file name
 * and writes a wave file, accepting only when the write succeeds; Cancel clears FileName and
 * rejects. Each button's handler runs through GuardedCall with prompts_. Any hide stops the
 * capture and clears the sound buffer, and ExecuteAt clears it again before opening.
 */
#include "ide/ui/TFRec.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <exception>

#include "ide/core/CWaveIn.h"
#include "ide/ui/EditIcons.h"
#include "qtsupport/CaptionWidth.h"
#include "qtsupport/GuardedCall.h"
#include "qtsupport/Prompts.h"
#include "qtsupport/QtLanguage.h"

namespace vqz::ide {
namespace {

enum class Glyph { Record, Stop, Cancel };

// Each glyph is drawn in the 32-pixel icon's coordinates: a red disc from 6 to 26, a dark square
// from 8 to 24, or a grey cross between 9 and 23.
void DrawGlyph(QPainter& p, Glyph glyph) {
    switch (glyph) {
    case Glyph::Record:
        p.setBrush(QColor(0xD0, 0x10, 0x10));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(6, 6, 20, 20));
        break;
    case Glyph::Stop:
        p.fillRect(QRectF(8, 8, 16, 16), QColor(0x20, 0x20, 0x20));
        break;
    case Glyph::Cancel:
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9, 9), QPointF(23, 23));
        p.drawLine(QPointF(23, 9), QPointF(9, 23));
        break;
    }
}

QToolButton* GlyphButton(QWidget* parent, const char* name, Glyph glyph, int x) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);  // flat
    button->setIcon(PaintedIcon(32, [glyph](QPainter& p) { DrawGlyph(p, glyph); }));
    button->setIconSize(QSize(32, 32));
    // The buttons are 49 pixels square at x 8, 64 and 120, so each one starts 56 pixels after the
    // one before.
    button->setGeometry(x, 16, 49, 49);
    return button;
}

}  // namespace

TFRec::TFRec(Prompts& prompts, CWaveIn& waveIn, QWidget* parent)
    : QDialog(parent),
      prompts_(prompts),
      waveIn_(waveIn),
      gbRec_(new QGroupBox(this)),
      btRec_(GlyphButton(gbRec_, "btRec", Glyph::Record, 8)),
      btStop_(GlyphButton(gbRec_, "btStop", Glyph::Stop, 64)),
      btCancel_(GlyphButton(gbRec_, "btCancel", Glyph::Cancel, 120)),
      timer1_(new QTimer(this)) {
    // FormCreate
    setObjectName(QStringLiteral("FRec"));
    setWindowTitle(QStringLiteral("VQZ Recorder"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedSize(192, 89);
    FitCaption(*this);  // wider where the title bar needs it, the buttons' frame in the middle
    gbRec_->setObjectName(QStringLiteral("gbRec"));
    // The box is centred in whatever width FitCaption left: at the base width of 192 its left edge
    // is (192 - 177) / 2 = 7.
    gbRec_->setGeometry((width() - 177) / 2, 8, 177, 73);
    gbRec_->setAutoFillBackground(true);
    // The box's own window colour is kept so the timer can restore it once recording stops.
    SavedColor = GroupColor();
    timer1_->setObjectName(QStringLiteral("Timer1"));
    // The timer checks the capture state every 1.5 seconds, so the red can appear or vanish up to
    // that long after a start or stop.
    timer1_->setInterval(1500);
    connect(timer1_, &QTimer::timeout, this, &TFRec::Timer1Timer);
    timer1_->start();
    // Wraps a member handler in a slot that runs it under GuardedCall with prompts_.
    const auto guarded = [this](void (TFRec::*handler)()) {
        return [this, handler] { GuardedCall(prompts_, [this, handler] { (this->*handler)(); }); };
    };
    connect(btRec_, &QToolButton::clicked, this, guarded(&TFRec::btRecClick));
    connect(btStop_, &QToolButton::clicked, this, guarded(&TFRec::btStopClick));
    connect(btCancel_, &QToolButton::clicked, this, guarded(&TFRec::btCancelClick));
}

QColor TFRec::GroupColor() const {
    return gbRec_->palette().color(QPalette::Window);
}

void TFRec::SetGroupColor(const QColor& color) {
    QPalette palette = gbRec_->palette();
    palette.setColor(QPalette::Window, color);
    gbRec_->setPalette(palette);
}

void TFRec::LocalizeCaptions() {
    btRec_->setToolTip(Tr("capRecBeginHint", "Начать запись"));
    btStop_->setToolTip(Tr("capRecStopHint", "Остановить запись"));
    btCancel_->setToolTip(Tr("capRecCancelHint", "Отменить запись"));
    gbRec_->setTitle(Tr("capRec", "Запись"));
}

bool TFRec::ExecuteAt(int x, int y) {
    move(x, y);
    // Any sound left from an earlier capture is cleared before the modal loop starts.
    waveIn_.ClearBuffer();
    return exec() == QDialog::Accepted;
}

void TFRec::showEvent(QShowEvent* event) {
    LocalizeCaptions();
    QDialog::showEvent(event);
}

void TFRec::hideEvent(QHideEvent* event) {
    // FormHide: every close stops a capture still running and drops the sound.
    waveIn_.Stop();
    waveIn_.ClearBuffer();
    QDialog::hideEvent(event);
}

void TFRec::btRecClick() {
    // Pressing Record again while a capture is running does nothing.
    if (waveIn_.IsRecording()) return;
    // A recorder that cannot record says why and stays open: the user may cancel, or connect
    // a device and press record again.
    QString detail;
    try {
        // A successful start returns at once; a false result or an exception falls through to the
        // warnings below.
        if (waveIn_.Start()) return;
    } catch (const std::exception& error) {  // the sound system could not be loaded
        detail = QString::fromUtf8(error.what());
    }
    // The sound-server message is chosen only when no exception text was caught and NoServer names
    // where a server was looked for.
    if (waveIn_.NoDevice && detail.isEmpty() && !waveIn_.NoServer.empty()) {
        // No device because no sound server runs: say so, how to start one, and where it was
        // looked for.
        prompts_.ShowWarning(Tr("msSoundServerDown", "Звуковой сервер не запущен, записывать не с чего. Запустите "
                                                     "его (pulseaudio --start) и нажмите запись снова.") +
                             QLatin1Char('\n') + QString::fromStdString(waveIn_.NoServer));
        return;
    }
    // The "no device" text is used only when NoDevice is set and nothing was caught. A caught
    // error always gets the general failure text, with its message appended after a colon.
    QString text = waveIn_.NoDevice && detail.isEmpty()
                       ? Tr("msNoRecordDevice", "Нет устройства записи звука")
                       : Tr("msRecordDeviceFailed", "Не удалось начать запись с устройства записи звука");
    if (!detail.isEmpty()) text += QStringLiteral(":\n") + detail;
    prompts_.ShowWarning(text);
}

void TFRec::btStopClick() {
    if (!waveIn_.IsRecording()) return;
    // The capture stops before the save dialog opens, so nothing is recorded while it waits for a
    // name.
    waveIn_.Stop();
    QString name = prompts_.SaveFileName(QString(), StartFolder.isEmpty() ? QDir::currentPath() : StartFolder,
                                         Tr("msWavFileFilter", "Wave файл (*.wav)|*.WAV"), QString());
    // A name without an extension gets .wav, so take1 becomes take1.wav, while a name such as
    // take1.raw keeps its own extension.
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".wav");
    FileName = name;
    if (name.isEmpty()) return;  // the sound stays for another try
    std::string error;
    if (!waveIn_.SaveToWav(name.toStdString(), &error)) {
        // Nothing was written: say so and keep the recorder open with the sound.
        FileName.clear();
        prompts_.ShowError(Tr("mesCantWriteFile", "Не удалось записать файл") + QStringLiteral(" \"%1\"").arg(name));
        return;
    }
    // Accepting hides the dialog, and hideEvent then clears the buffer; FileName keeps the saved
    // path.
    accept();
}

void TFRec::btCancelClick() {
    FileName.clear();
    reject();
}

void TFRec::Timer1Timer() {
    // While recording, the box is set red. Otherwise the saved colour is set back only when it
    // differs, so an idle tick changes nothing.
    if (waveIn_.IsRecording())
        SetGroupColor(QColor(0xFF, 0, 0));
    else if (GroupColor() != SavedColor)
        SetGroupColor(SavedColor);
}

}  // namespace vqz::ide
