/*
 * Holds the fixed table of built-ins and turns it into CFunc objects for the compiler. Each row
 * gives the name, the parameter types in source order, how many of the three slots are used, the
 * result type and the id. The ids are not contiguous: they run 0 to 7, then 0x10 to 0x14, 0x20 to
 * 0x21 and 0x30 to 0x32.
 */
#include "compiler/BuiltinFunctions.h"

namespace vqz {

namespace {

constexpr ValueType I = ValueType::Int;
constexpr ValueType S = ValueType::String;
constexpr ValueType V = ValueType::Void;

// Rows with fewer than three parameters leave the remaining array slots value-initialized; only
// the first parameterCount entries are ever read.
constexpr std::array<BuiltinFunction, 18> kBuiltins{{
    {"StrPrint", {S}, 1, V, 0},
    {"IntToStr", {I}, 1, S, 1},
    {"StrToInt", {S}, 1, I, 2},
    {"StrCat", {S, S}, 2, S, 3},
    {"StrPos", {S, S}, 2, I, 4},
    {"SubStr", {S, I, I}, 3, S, 5},
    {"StrDel", {S, I, I}, 3, S, 6},
    {"Error", {I}, 1, V, 7},
    {"PlayParams", {I, I, I}, 3, V, 0x10},
    {"PlayMessage", {S, I}, 2, I, 0x11},
    {"PlayMessageDTMF", {S, I, I}, 3, I, 0x12},
    {"DTMFParams", {I, I}, 2, V, 0x13},
    {"RecordMessage", {I}, 1, I, 0x14},
    {"CallOutgoing", {I}, 1, I, 0x20},
    {"CallHangoff", {I}, 1, V, 0x21},
    {"AcdQueue", {I}, 1, V, 0x30},
    {"AcdGroup", {I, S}, 2, V, 0x31},
    {"AcdOperator", {I, S}, 2, V, 0x32},
}};

}  // namespace

std::span<const BuiltinFunction> BuiltinFunctionTable()
{
    return kBuiltins;
}

FuncList MakeBuiltinFuncs()
{
    FuncList list;
    list.reserve(kBuiltins.size());
    for (const BuiltinFunction& builtin : kBuiltins) {
        std::vector<ValueType> lastFirst;
        // Walks the used slots backwards, so SubStr (S, I, I) becomes (I, I, S); the test i-- > 0
        // also handles a count of zero without wrapping.
        for (std::size_t i = builtin.parameterCount; i-- > 0;)
            lastFirst.push_back(builtin.parameters[i]);
        list.push_back(std::make_unique<CFunc>(std::string(builtin.name), std::move(lastFirst), builtin.result,
                                               builtin.id));
    }
    return list;
}

}  // namespace vqz
