#pragma once
// The type stack of the expression compiler: operand types, pending operators and "none"
// (the result of a return, or of a rule that reported an error). After an error the entries
// may not be what a rule expects; the pops below never read past what is there.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "compiler/Token.h"

namespace vqz {

// A type token (kind tkType, text "int", "string", "bool" or "void"), an operator token, or none.
using TypeEntry = std::optional<CToken>;

class TypeStack {
public:
    void PushType(const std::string& type) { entries_.emplace_back(CToken(tkType, type)); }
    void PushOperator(const CToken& op) { entries_.emplace_back(op); }
    void Push(TypeEntry entry) { entries_.push_back(std::move(entry)); }

    // Pops the top entry if it is an operand (a type or none); false when the top is an
    // operator or the stack is empty.
    bool PopOperand(TypeEntry& out);
    // Pops the top entry if it is an operator.
    bool PopOperator(CToken& out);
    // The type on top, or null when the top is none, an operator or missing.
    const CToken* TopType() const;

    std::size_t Size() const { return entries_.size(); }
    void Truncate(std::size_t size) {
        if (size < entries_.size()) entries_.resize(size);
    }
    void Clear() { entries_.clear(); }

    static bool IsOperator(const TypeEntry& entry) { return entry && entry->kind != tkType; }

private:
    std::vector<TypeEntry> entries_;
};

}  // namespace vqz
