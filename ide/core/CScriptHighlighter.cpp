/*
 * Highlights each text block of one script document. It tokenizes the line with the scheme's word
 * test and applies the scheme's format to each span. A Changed signal from the scheme rehighlights
 * the whole document.
 */
#include "ide/core/CScriptHighlighter.h"

#include "ide/core/CHighlightScheme.h"
#include "ide/core/HighlightTokenizer.h"

namespace vqz::ide {

CScriptHighlighter::CScriptHighlighter(QTextDocument* document, const CHighlightScheme& scheme)
    : QSyntaxHighlighter(document), scheme_(scheme) {
    connect(&scheme, &CHighlightScheme::Changed, this, &QSyntaxHighlighter::rehighlight);
}

void CScriptHighlighter::highlightBlock(const QString& text) {
    const auto isWord = [this](QStringView word) { return scheme_.IsWord(word); };
    for (const HighlightSpan& span : TokenizeScriptLine(text, isWord))
        setFormat(static_cast<int>(span.start), static_cast<int>(span.length), scheme_.Format(span.attr));
}

}  // namespace vqz::ide
