/*
 * Tokenizes one script line in a single left-to-right scan. Each branch picks the span kind from
 * the character at i, and add records the span and moves i to its end, so the spans cover the line
 * without gaps. The caller's isWord decides which words are key words.
 */
#include "ide/core/HighlightTokenizer.h"

namespace vqz::ide {
namespace {

bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool IsWordStart(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           c == QLatin1Char('_');
}
bool IsWordChar(QChar c) { return IsWordStart(c) || IsDigit(c); }

}  // namespace

std::vector<HighlightSpan> TokenizeScriptLine(QStringView line,
                                              const std::function<bool(QStringView)>& isWord) {
    std::vector<HighlightSpan> spans;
    const qsizetype n = line.size();
    qsizetype i = 0;
    // Only Symbol spans merge, and only when the new one starts where the last ended: "+=" gives
    // the single span {0, 2, Symbol}.
    auto add = [&](qsizetype start, qsizetype end, HighlightAttr attr) {
        if (!spans.empty() && spans.back().attr == attr && attr == HighlightAttr::Symbol &&
            spans.back().start + spans.back().length == start) {
            spans.back().length += end - start;
        } else {
            spans.push_back({start, end - start, attr});
        }
        // Setting i here is what advances the main loop; every branch adds a span at least one
        // character long, so the loop ends.
        i = end;
    };
    auto scan = [&](qsizetype from, auto pred) {
        while (from < n && pred(line[from])) ++from;
        return from;
    };
    while (i < n) {
        const QChar c = line[i];
        if (IsBlank(c)) {
            add(i, scan(i, IsBlank), HighlightAttr::Space);
        } else if (c == QLatin1Char('/') && i + 1 < n && line[i + 1] == QLatin1Char('/')) {
            add(i, n, HighlightAttr::Comment);
        } else if (c == QLatin1Char('#')) {
            add(i, n, HighlightAttr::Preprocessor);
        } else if (c == QLatin1Char('"')) {
            // An unclosed quote runs the string to the end of the line; a backslash does not
            // escape a quote, so the next quote found closes the string.
            const qsizetype close = line.indexOf(QLatin1Char('"'), i + 1);
            add(i, close < 0 ? n : close + 1, HighlightAttr::String);
        } else if (IsDigit(c)) {
            add(i, scan(i, IsDigit), HighlightAttr::Number);
        } else if (IsWordStart(c)) {
            const qsizetype end = scan(i, IsWordChar);
            // A word must start with a letter or underscore, so "9abc" gives the Number "9" and
            // then the word "abc".
            add(i, end, isWord(line.mid(i, end - i)) ? HighlightAttr::Key : HighlightAttr::Identifier);
        } else {
            add(i, i + 1, HighlightAttr::Symbol);
        }
    }
    return spans;
}

}  // namespace vqz::ide
