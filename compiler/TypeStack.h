#pragma once
// The type stack of the expression compiler: operand types, pending operators and "none"
// (the result of a return, or of a rule that reported an error). After an error the entries
// may not be what a rule expects; the pops below never read past what is there.
#include <cstddef>
#include <string>
#include <vector>

#include "compiler/Token.h"

namespace vqz {

// A type, an operator (with the file of its token), or none.
struct TypeEntry {
    enum class Tag : std::uint8_t { None, Type, Operator };

    static TypeEntry None() { return {}; }
    static TypeEntry OfType(ValueType type) { return {Tag::Type, type, tkSkip, nullptr}; }
    static TypeEntry OfOperator(const CToken& op) { return {Tag::Operator, ValueType::Void, op.kind, op.FilePointer()}; }

    bool IsType() const { return tag == Tag::Type; }
    bool IsOperator() const { return tag == Tag::Operator; }
    const std::string& File() const { return file ? *file : NoFileName(); }

    Tag tag = Tag::None;
    ValueType type = ValueType::Void;  // of a type
    TokenKind op = tkSkip;             // of an operator
    const std::string* file = nullptr;
};

class TypeStack {
public:
    void PushType(ValueType type) { entries_.push_back(TypeEntry::OfType(type)); }
    void PushOperator(const CToken& op) { entries_.push_back(TypeEntry::OfOperator(op)); }
    void Push(TypeEntry entry) { entries_.push_back(entry); }

    // Pops the top entry if it is an operand (a type or none); false when the top is an
    // operator or the stack is empty.
    bool PopOperand(TypeEntry& out);
    // Pops the top entry if it is an operator.
    bool PopOperator(TypeEntry& out);
    // The type on top, or null when the top is none, an operator or missing.
    const TypeEntry* TopType() const;

    std::size_t Size() const { return entries_.size(); }
    void Truncate(std::size_t size) {
        if (size < entries_.size()) entries_.resize(size);
    }
    void Clear() { entries_.clear(); }

private:
    std::vector<TypeEntry> entries_;
};

}  // namespace vqz
