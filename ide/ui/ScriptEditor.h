#pragma once
// The editor widget of a script tab: shows the tab's text with a line-number gutter, inserts
// Tab into the text, and refuses typed, pasted or dropped characters that the script file
// cannot hold. Everything else is the tab's (CScriptPage).
#include <QPlainTextEdit>

#include "ide/core/CScriptPage.h"

namespace vqz::ide {

class ScriptEditor : public QPlainTextEdit, public CScriptCaret {
    Q_OBJECT
public:
    ScriptEditor(CScriptPage& page, QWidget* parent);
    ~ScriptEditor() override;

    QTextCursor Cursor() const override { return textCursor(); }
    void SetCursor(const QTextCursor& cursor) override { setTextCursor(cursor); }

    int GutterWidth() const;
    void PaintGutter(QPaintEvent* event);
    // The gutter's text for a line number (from 1): zero-padded to the digits of the last line.
    QString GutterText(int lineNumber) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateGutter(const QRect& rect, int dy);

    CScriptPage& page_;
    QWidget* gutter_;
};

}  // namespace vqz::ide
