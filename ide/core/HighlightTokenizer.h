#pragma once
// Splits one editor line into highlighted spans: blanks, "//" comments and "#" directives to
// the end of the line, double-quoted strings, numbers, words (a listed word is a key word),
// and everything else as symbols. "/*" starts no comment. Nothing carries over to the next line.
#include <QStringView>
#include <functional>
#include <vector>

#include "ide/core/CHighlightScheme.h"

namespace vqz::ide {

struct HighlightSpan {
    qsizetype start;
    qsizetype length;
    HighlightAttr attr;
    bool operator==(const HighlightSpan&) const = default;
};

std::vector<HighlightSpan> TokenizeScriptLine(QStringView line,
                                              const std::function<bool(QStringView)>& isWord);

}  // namespace vqz::ide
