/*
 * Draws the settings dialog's sample script in a read-only, unwrapped editor with a line-number
 * gutter. The gutter is a child widget that hands each of its paint events back to
 * SettingsPreview::PaintGutter, and every updateRequest of the editor repaints it whole. The font
 * and the viewport's left margin are set on the first show, so GutterWidth is measured with the
 * final font; resizeEvent keeps the gutter over that margin's strip.
 */
#include "ide/ui/SettingsPreview.h"

#include <QPainter>
#include <QTextBlock>

namespace vqz::ide {
namespace {

class PreviewGutter : public QWidget {
public:
    explicit PreviewGutter(SettingsPreview* editor) : QWidget(editor), editor_(editor) {}

protected:
    void paintEvent(QPaintEvent* event) override { editor_->PaintGutter(event); }

private:
    SettingsPreview* editor_;
};

}  // namespace

SettingsPreview::SettingsPreview(QWidget* parent) : QPlainTextEdit(parent), gutter_(new PreviewGutter(this)) {
    setObjectName(QStringLiteral("edit"));
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setPlainText(SampleText());
    // The lambda ignores the request's rect and scroll delta and repaints the whole gutter, so
    // scrolling keeps the numbers beside their lines.
    connect(this, &QPlainTextEdit::updateRequest, gutter_, [this] { gutter_->update(); });
}

void SettingsPreview::showEvent(QShowEvent* event) {
    // The fixed-pitch font is looked up when the dialog is first shown, not when the program
    // starts (the dialog is made with the main window).
    if (!fontSet_) {
        fontSet_ = true;
        QFont font(QStringLiteral("Courier New"));
        font.setStyleHint(QFont::Monospace);
        font.setPixelSize(13);
        setFont(font);
        setViewportMargins(GutterWidth(), 0, 0, 0);
    }
    QPlainTextEdit::showEvent(event);
}

QString SettingsPreview::SampleText() {
    return QStringLiteral(
        "#include \"file.mv\"\n"
        "//Incoming call\n"
        "void main(\n"
        "   string $ANumber,    //Phone number of caller\n"
        "   string $BNumber     //Phone number\n"
        "         )\n"
        "{\n"
        "     string   sValue   = \"Hello World\" ;\n"
        "     int      iValue   = 100 ;\n"
        "     PlayMessage( \"play.wav\" ) ;\n"
        "     return;\n"
        "}");
}

void SettingsPreview::PaintGutter(QPaintEvent* event) {
    QPainter painter(gutter_);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    // Walks the blocks from the first visible one and stops at the first whose top lies below the
    // dirty rect; block numbers count from 0, so the first line reads 00.
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
        if (box.top() > event->rect().bottom()) break;
        painter.drawText(QRect(0, qRound(box.top()), gutter_->width() - 4, fontMetrics().height()), Qt::AlignRight,
                         GutterText(block.blockNumber()));
    }
}

void SettingsPreview::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    gutter_->setGeometry(QRect(area.left(), area.top(), GutterWidth(), area.height()));
}

}  // namespace vqz::ide
