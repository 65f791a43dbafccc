#pragma once
// The highlighter of one script editor's text, drawing with the shared scheme.
#include <QSyntaxHighlighter>

namespace vqz::ide {

class CHighlightScheme;

class CScriptHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    CScriptHighlighter(QTextDocument* document, const CHighlightScheme& scheme);

protected:
    void highlightBlock(const QString& text) override;

private:
    const CHighlightScheme& scheme_;
};

}  // namespace vqz::ide
