/*
 * Maps value types to their keyword spellings and back, and finds keywords by exact spelling in
 * the fixed kKeywords table.
 */
#include "compiler/Token.h"

namespace vqz {

std::string_view TypeName(ValueType type) {
    switch (type) {
    case ValueType::Int: return "int";
    case ValueType::String: return "string";
    case ValueType::Bool: return "bool";
    case ValueType::Void: return "void";
    }
    // A numbered word type (from kFirstWordType on) matches no case and gets the empty view.
    return {};
}

std::optional<ValueType> TypeOfKeyword(std::string_view word) {
    const Keyword* keyword = FindKeyword(word);
    // Only type keywords name a value type; "true" and "false" also carry Void but are no types.
    if (!keyword || keyword->kind != tkType) return std::nullopt;
    return keyword->type;
}

const std::string& NoFileName() {
    static const std::string none;
    return none;
}

const Keyword* FindKeyword(std::string_view word) {
    // No keyword is shorter than "if" or longer than "return", so other lengths skip the scan.
    if (word.size() < 2 || word.size() > 6) return nullptr;
    for (const Keyword& keyword : kKeywords)
        if (word == keyword.word) return &keyword;
    return nullptr;
}

}  // namespace vqz
