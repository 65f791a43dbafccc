#pragma once
// Data cells. Every variable and every distinct string literal owns one; the code names a cell
// by its index, and the object file writes the cells in index order.
#include <cstdint>
#include <string>

#include "compiler/Token.h"

namespace vqz {

class CSymbol {
public:
    virtual ~CSymbol() = default;
    CSymbol(const CSymbol&) = delete;
    CSymbol& operator=(const CSymbol&) = delete;

    std::int32_t Index() const { return index_; }
    const std::string& Name() const { return name_; }
    bool IsString() const { return isString_; }
    bool IsVariable() const { return !isString_; }

protected:
    CSymbol(std::int32_t index, std::string name, bool isString)
        : index_(index), name_(std::move(name)), isString_(isString) {}

private:
    std::int32_t index_;
    std::string name_;
    bool isString_;
};

// A string literal's cell; its name is the literal's text (Windows-1251, without quotes).
class CStringSymbol : public CSymbol {
public:
    CStringSymbol(std::int32_t index, std::string text) : CSymbol(index, std::move(text), true) {}
};

// A variable's cell, named by the decorated name ("$count@@3") and carrying the declared type.
class CVariableSymbol : public CSymbol {
public:
    CVariableSymbol(std::int32_t index, std::string decoratedName, ValueType type)
        : CSymbol(index, std::move(decoratedName), false), type_(type) {}
    ValueType Type() const { return type_; }

private:
    ValueType type_;
};

}  // namespace vqz
