/*
 * A plain-text editor over the script page's document, with a line-number gutter drawn in the left
 * viewport margin. Typed keys and input-method text are checked with the page's CheckInsertable,
 * and pasted or dropped data goes to the page's InsertPasted. The gutter's width follows the
 * number of digits in the line count; it repaints and scrolls with the view through updateRequest.
 * The page is given this editor for its caret on construction and given null again in the
 * destructor, and it shows the caret after each key release and mouse press.
 */
#include "ide/ui/ScriptEditor.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>

namespace vqz::ide {
namespace {

class Gutter : public QWidget {
public:
    explicit Gutter(ScriptEditor* editor) : QWidget(editor), editor_(editor) {}
    // Only the width matters; resizeEvent sets the gutter's height from the content area.
    QSize sizeHint() const override { return {editor_->GutterWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { editor_->PaintGutter(event); }

private:
    ScriptEditor* editor_;
};

}  // namespace

ScriptEditor::ScriptEditor(CScriptPage& page, QWidget* parent)
    : QPlainTextEdit(parent), page_(page), gutter_(new Gutter(this)) {
    setObjectName(page.EditorName());
    QTextDocument* document = page.Document();
    // QPlainTextEdit accepts only a document that has a QPlainTextDocumentLayout, so one is set
    // when the page's document has another kind.
    if (!qobject_cast<QPlainTextDocumentLayout*>(document->documentLayout()))
        document->setDocumentLayout(new QPlainTextDocumentLayout(document));
    setDocument(document);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(false);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(10);
    setFont(font);
    // A tab stop is eight spaces wide.
    setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 8);
    page.AttachCaret(this);
    // The margin is recomputed whenever the line count changes, as the gutter widens when the
    // count gains a digit.
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { setViewportMargins(GutterWidth(), 0, 0, 0); });
    connect(this, &QPlainTextEdit::updateRequest, this, &ScriptEditor::UpdateGutter);
    setViewportMargins(GutterWidth(), 0, 0, 0);
}

ScriptEditor::~ScriptEditor() {
    page_.AttachCaret(nullptr);
}

QString ScriptEditor::GutterText(int lineNumber) const {
    const int digits = static_cast<int>(QString::number(std::max(1, blockCount())).size());
    return QString::number(lineNumber).rightJustified(digits, QLatin1Char('0'));
}

int ScriptEditor::GutterWidth() const {
    return 8 + fontMetrics().horizontalAdvance(GutterText(1));
}

void ScriptEditor::PaintGutter(QPaintEvent* event) {
    QPainter painter(gutter_);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    QTextBlock block = firstVisibleBlock();
    // The first visible block's top in viewport coordinates; each later block starts where the one
    // before it ends.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        // Blocks that end above the repainted rect are passed over without drawing.
        if (block.isVisible() && top + height >= event->rect().top()) {
            painter.drawText(0, top, gutter_->width() - 4, fontMetrics().height(), Qt::AlignRight,
                             GutterText(block.blockNumber() + 1));
        }
        top += height;
        block = block.next();
    }
}

void ScriptEditor::UpdateGutter(const QRect& rect, int dy) {
    // On a scroll the gutter is shifted by the same dy; otherwise only the band that the editor
    // repaints is redrawn.
    if (dy)
        gutter_->scroll(0, dy);
    else
        gutter_->update(0, rect.y(), gutter_->width(), rect.height());
}

void ScriptEditor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    // The gutter covers the left strip of the content area that the viewport margin leaves free.
    gutter_->setGeometry(QRect(area.left(), area.top(), GutterWidth(), area.height()));
}

void ScriptEditor::keyPressEvent(QKeyEvent* event) {
    // A key whose text the page refuses is dropped whole and never reaches the base class.
    if (!event->text().isEmpty() && !page_.CheckInsertable(event->text())) return;
    // Shift+Enter would put a soft line break inside a line; every line break is a line end.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && (event->modifiers() & Qt::ShiftModifier)) {
        textCursor().insertBlock();
        // The base handler is skipped, so the cursor is kept in view here.
        ensureCursorVisible();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ScriptEditor::keyReleaseEvent(QKeyEvent* event) {
    QPlainTextEdit::keyReleaseEvent(event);
    // Runs after the base handler, so the page reads the caret where the key left it.
    page_.ShowCaret();
}

void ScriptEditor::mousePressEvent(QMouseEvent* event) {
    QPlainTextEdit::mousePressEvent(event);
    page_.ShowCaret();
}

void ScriptEditor::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() && !page_.CheckInsertable(event->commitString())) {
        // Only the committed text is dropped; the rest of the input-method event still goes to the
        // base class.
        event->setCommitString(QString());
    }
    QPlainTextEdit::inputMethodEvent(event);
}

// What is pasted or dropped goes in as plain text through the tab, never through the base
// class: the toolkit's own insertion fails on data that has no format at all (the clipboard of
// a display where nothing has been copied).
bool ScriptEditor::canInsertFromMimeData(const QMimeData* source) const {
    // Data with empty text or no text at all cannot be pasted.
    return source && source->hasText() && !source->text().isEmpty();
}

void ScriptEditor::insertFromMimeData(const QMimeData* source) {
    if (!source) return;
    if (source->hasText())
        page_.InsertPasted(source->text(), false);
    else
        page_.InsertPasted(QString(), !source->formats().isEmpty());
    // The cursor is kept in view after the page has inserted the text.
    ensureCursorVisible();
}

}  // namespace vqz::ide
