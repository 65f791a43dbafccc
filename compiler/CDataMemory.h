#pragma once
// The data cells of one compilation, in index order, and the lookups that bind a literal to
// its string cell and a variable to the cell of its innermost visible declaration.
//
// String cells and variable cells are looked up apart: a literal is matched only against
// string cells and a declaration only against variable cells, so a literal whose text looks
// like a decorated name ("$g@@0") never names a variable.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "compiler/CSymbol.h"
#include "compiler/Token.h"

namespace vqz {

class CAreas;

// The longest string literal the object file can hold: its length is one byte.
inline constexpr std::size_t kMaxStringCellLength = 255;

// "$count" declared in scope 3 is the cell "$count@@3".
std::string DecorateVariable(std::string_view variable, std::int32_t scopeNumber);
// The variable as written: everything before the first "@@".
std::string_view VariableBaseName(std::string_view name);

class CDataMemory {
public:
    // areas is the scope manager of the same compilation; it must outlive this table.
    explicit CDataMemory(const CAreas& areas) : areas_(areas) {}
    CDataMemory(const CDataMemory&) = delete;
    CDataMemory& operator=(const CDataMemory&) = delete;

    // A new string cell (no search for an equal one: ask FindString first). A text longer than
    // kMaxStringCellLength bytes raises EStringTooLongErr and adds nothing.
    std::int32_t AddString(const std::string& text);
    // The cell of a string literal: the existing one with this exact text, else a new one.
    std::int32_t InternString(const std::string& text);
    // Appends a variable cell under its decorated name.
    const CVariableSymbol& AddVariable(const std::string& decoratedName, ValueType type);
    // Declares a variable in the current scope; -1 when that scope declares it already.
    std::int32_t Declare(std::string_view variable, ValueType type);

    // The first string cell with exactly this text, or -1.
    std::int32_t FindString(const std::string& text) const;
    // The first variable cell with exactly this decorated name, or -1.
    std::int32_t FindDeclaration(const std::string& decoratedName) const;
    // The cell of the variable as seen from the current scope, or -1. Anything from the first
    // "@@" of the argument on is ignored.
    std::int32_t FindVariable(std::string_view variable) const;
    // The declared type of a variable cell; std::invalid_argument for any other index.
    ValueType TypeOf(std::int32_t index) const;

    const std::vector<std::unique_ptr<CSymbol>>& Cells() const { return cells_; }

private:
    struct Candidate {
        std::int32_t scope;  // the number after "@@", or -1 when it has none
        std::int32_t index;
    };

    const CAreas& areas_;
    std::vector<std::unique_ptr<CSymbol>> cells_;
    // Lookup indexes over cells_; each keeps the first cell of its name, as a linear search would.
    std::unordered_map<std::string, std::int32_t> strings_;
    std::unordered_map<std::string, std::int32_t> declarations_;
    std::unordered_map<std::string, std::vector<Candidate>> byBaseName_;
};

}  // namespace vqz
