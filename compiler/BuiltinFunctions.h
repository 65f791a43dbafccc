#pragma once
// The eighteen built-in functions that the IVR core carries out by id. The table is fixed; the
// compiler's call checks and the editor's highlighter word list both read it.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "compiler/CFunc.h"

namespace vqz {

struct BuiltinFunction {
    std::string_view name;
    std::array<ValueType, 3> parameters;  // in source order; the first parameterCount count
    std::size_t parameterCount;
    ValueType result;
    std::int32_t id;
};

// The table in its fixed order.
std::span<const BuiltinFunction> BuiltinFunctionTable();

// The built-ins as CFunc objects, in table order, parameter types last parameter first.
FuncList MakeBuiltinFuncs();

}  // namespace vqz
