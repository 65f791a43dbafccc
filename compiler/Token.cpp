#include "compiler/Token.h"

namespace vqz {

const Keyword* FindKeyword(const std::string& word) {
    for (const Keyword& keyword : kKeywords)
        if (word == keyword.word) return &keyword;
    return nullptr;
}

}  // namespace vqz
