/*
 * Stores every cell of a compilation in one vector whose position is the cell index, and keeps
 * three hash indexes beside it: string text to cell, full decorated name to cell, and base name to
 * the (scope, index) pairs declared under it. Declare decorates a name with the current scope
 * number, and FindVariable walks from the current scope outward through those pairs.
 */
#include "compiler/CDataMemory.h"

#include <stdexcept>

#include "compiler/CAreas.h"
#include "compiler/LimitErrors.h"

namespace vqz {

namespace {

constexpr std::string_view kScopeSeparator = "@@";

// The leading decimal digits after the first "@@", or -1.
std::int32_t ScopeNumberOf(std::string_view name)
{
    const auto at = name.find(kScopeSeparator);
    if (at == std::string_view::npos)
        return -1;
    // The number stays -1 until a digit is read, so "$x@@" with no digits after the separator
    // gives -1, while "$x@@12a" gives 12.
    std::int64_t number = -1;
    for (std::size_t i = at + kScopeSeparator.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (c < '0' || c > '9')
            break;
        number = (number < 0 ? 0 : number) * 10 + (c - '0');
        // Checked after each digit; a 64-bit value holds INT32_MAX * 10 + 9, so the product cannot
        // overflow before this check.
        if (number > INT32_MAX)
            return -1;
    }
    return static_cast<std::int32_t>(number);
}

std::int32_t Lookup(const std::unordered_map<std::string, std::int32_t>& map, const std::string& key)
{
    const auto it = map.find(key);
    return it == map.end() ? -1 : it->second;
}

}  // namespace

std::string DecorateVariable(std::string_view variable, std::int32_t scopeNumber)
{
    std::string name(variable);
    name += kScopeSeparator;
    name += std::to_string(scopeNumber);
    return name;
}

std::string_view VariableBaseName(std::string_view name)
{
    return name.substr(0, name.find(kScopeSeparator));
}

std::int32_t CDataMemory::AddString(const std::string& text)
{
    // size() counts bytes, so a 256-byte text throws before any cell is made and the indexes stay
    // dense.
    if (text.size() > kMaxStringCellLength)
        throw EStringTooLongErr();
    const auto index = static_cast<std::int32_t>(cells_.size());
    cells_.push_back(std::make_unique<CStringSymbol>(index, text));
    // emplace leaves an existing entry alone, so the index keeps the first cell with this text
    // even when AddString is called again for a duplicate.
    strings_.emplace(text, index);
    return index;
}

std::int32_t CDataMemory::InternString(const std::string& text)
{
    const std::int32_t found = FindString(text);
    return found >= 0 ? found : AddString(text);
}

const CVariableSymbol& CDataMemory::AddVariable(const std::string& decoratedName, ValueType type)
{
    const auto index = static_cast<std::int32_t>(cells_.size());
    auto cell = std::make_unique<CVariableSymbol>(index, decoratedName, type);
    const CVariableSymbol& added = *cell;
    cells_.push_back(std::move(cell));
    declarations_.emplace(decoratedName, index);
    // "$count@@3" is filed under "$count" with scope 3, next to any earlier declarations of
    // "$count" in other scopes.
    byBaseName_[std::string(VariableBaseName(decoratedName))].push_back({ScopeNumberOf(decoratedName), index});
    return added;
}

std::int32_t CDataMemory::Declare(std::string_view variable, ValueType type)
{
    // Any "@@" suffix on the argument is dropped and replaced with the current scope, so "$x@@7"
    // declared in scope 2 becomes "$x@@2".
    const std::string name = DecorateVariable(VariableBaseName(variable), areas_.CurrentNumber());
    if (FindDeclaration(name) >= 0)
        return -1;
    return AddVariable(name, type).Index();
}

std::int32_t CDataMemory::FindString(const std::string& text) const
{
    return Lookup(strings_, text);
}

std::int32_t CDataMemory::FindDeclaration(const std::string& decoratedName) const
{
    return Lookup(declarations_, decoratedName);
}

std::int32_t CDataMemory::FindVariable(std::string_view variable) const
{
    const auto it = byBaseName_.find(std::string(VariableBaseName(variable)));
    if (it == byBaseName_.end())
        return -1;
    // Scopes are tried innermost first and the walk stops before the top node, so the global scope
    // 0, a child of the top, is searched last; the first match wins, which lets an inner
    // declaration hide an outer one.
    for (const CTreeAreasNode* scope = &areas_.Current(); scope != nullptr && !scope->IsTop();
         scope = scope->Parent()) {
        for (const Candidate& candidate : it->second) {
            if (candidate.scope == scope->Number())
                return candidate.index;
        }
    }
    return -1;
}

ValueType CDataMemory::TypeOf(std::int32_t index) const
{
    // String cells share the same index space, so an index inside the vector can still be refused
    // here.
    if (index < 0 || static_cast<std::size_t>(index) >= cells_.size() || !cells_[index]->IsVariable())
        throw std::invalid_argument("TypeOf asked for a cell that is no variable");
    return static_cast<const CVariableSymbol&>(*cells_[index]).Type();
}

}  // namespace vqz
