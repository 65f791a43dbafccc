/*
 * Collects the highlighter's key words: each keyword of the compiler's table, then each built-in
 * function's name, both read as Latin-1.
 */
#include "ide/core/SynLighterWords.h"

#include "compiler/BuiltinFunctions.h"
#include "compiler/Token.h"

namespace vqz::ide {

QStringList SynLighterWords() {
    QStringList words;
    for (const Keyword& keyword : kKeywords) words << QString::fromLatin1(keyword.word);
    for (const BuiltinFunction& function : BuiltinFunctionTable())
        words << QString::fromLatin1(function.name.data(), static_cast<qsizetype>(function.name.size()));
    return words;
}

}  // namespace vqz::ide
