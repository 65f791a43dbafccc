#include "compiler/BuiltinFunctions.h"

namespace vqz {

namespace {

constexpr std::array<BuiltinFunction, 18> kBuiltins{{
    {"StrPrint", {"string"}, 1, "void", 0},
    {"IntToStr", {"int"}, 1, "string", 1},
    {"StrToInt", {"string"}, 1, "int", 2},
    {"StrCat", {"string", "string"}, 2, "string", 3},
    {"StrPos", {"string", "string"}, 2, "int", 4},
    {"SubStr", {"string", "int", "int"}, 3, "string", 5},
    {"StrDel", {"string", "int", "int"}, 3, "string", 6},
    {"Error", {"int"}, 1, "void", 7},
    {"PlayParams", {"int", "int", "int"}, 3, "void", 0x10},
    {"PlayMessage", {"string", "int"}, 2, "int", 0x11},
    {"PlayMessageDTMF", {"string", "int", "int"}, 3, "int", 0x12},
    {"DTMFParams", {"int", "int"}, 2, "void", 0x13},
    {"RecordMessage", {"int"}, 1, "int", 0x14},
    {"CallOutgoing", {"int"}, 1, "int", 0x20},
    {"CallHangoff", {"int"}, 1, "void", 0x21},
    {"AcdQueue", {"int"}, 1, "void", 0x30},
    {"AcdGroup", {"int", "string"}, 2, "void", 0x31},
    {"AcdOperator", {"int", "string"}, 2, "void", 0x32},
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
        std::vector<std::string> lastFirst;
        for (std::size_t i = builtin.parameterCount; i-- > 0;)
            lastFirst.emplace_back(builtin.parameters[i]);
        list.push_back(std::make_unique<CFunc>(std::string(builtin.name), std::move(lastFirst),
                                               std::string(builtin.result), builtin.id));
    }
    return list;
}

}  // namespace vqz
