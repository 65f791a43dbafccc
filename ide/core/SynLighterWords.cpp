#include "ide/core/SynLighterWords.h"

#include "compiler/Token.h"

namespace vqz {

QStringList SynLighterWords() {
    QStringList words;
    for (const Keyword& keyword : kKeywords) words << QString::fromLatin1(keyword.word);
    return words;
}

}  // namespace vqz
