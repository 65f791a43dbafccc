// The built-in table: names and ids the core depends on, and the stored parameter order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/BuiltinFunctions.h"

namespace vqz {
namespace {

// The table is compared entry by entry with the list below, so inserting, removing or reordering a
// built-in fails here. Ids are not contiguous: 0–7, then 0x10–0x14, 0x20–0x21 and 0x30–0x32.
TEST(BuiltinFunctionsTest, TheFixedTableInItsOrder)
{
    struct Row {
        const char* name;
        std::vector<std::string_view> parameters;  // source order
        const char* result;
        std::int32_t id;
    };
    const Row rows[] = {
        {"StrPrint", {"string"}, "void", 0},
        {"IntToStr", {"int"}, "string", 1},
        {"StrToInt", {"string"}, "int", 2},
        {"StrCat", {"string", "string"}, "string", 3},
        {"StrPos", {"string", "string"}, "int", 4},
        {"SubStr", {"string", "int", "int"}, "string", 5},
        {"StrDel", {"string", "int", "int"}, "string", 6},
        {"Error", {"int"}, "void", 7},
        {"PlayParams", {"int", "int", "int"}, "void", 0x10},
        {"PlayMessage", {"string", "int"}, "int", 0x11},
        {"PlayMessageDTMF", {"string", "int", "int"}, "int", 0x12},
        {"DTMFParams", {"int", "int"}, "void", 0x13},
        {"RecordMessage", {"int"}, "int", 0x14},
        {"CallOutgoing", {"int"}, "int", 0x20},
        {"CallHangoff", {"int"}, "void", 0x21},
        {"AcdQueue", {"int"}, "void", 0x30},
        {"AcdGroup", {"int", "string"}, "void", 0x31},
        {"AcdOperator", {"int", "string"}, "void", 0x32},
    };
    const auto table = BuiltinFunctionTable();
    // ASSERT stops the test on a size mismatch before rows[i] could be read past its end.
    ASSERT_EQ(table.size(), std::size(rows));
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(table[i].name, row.name);
        // ASSERT is needed because the loop below indexes parameters up to row.parameters.size().
        ASSERT_EQ(table[i].parameterCount, row.parameters.size());
        for (std::size_t p = 0; p < row.parameters.size(); ++p)
            EXPECT_EQ(TypeName(table[i].parameters[p]), row.parameters[p]);
        EXPECT_EQ(TypeName(table[i].result), row.result);
        EXPECT_EQ(table[i].id, row.id);
    }
}

// MakeBuiltinFuncs stores each function's parameter types in reverse. For example, SubStr,
// declared (string, int, int), reports (int, int, string). CallHangoff and StrCat show that single
// or same-typed lists look the same either way.
TEST(BuiltinFunctionsTest, FuncsKeepTheLastParameterFirst)
{
    const FuncList funcs = MakeBuiltinFuncs();
    ASSERT_EQ(funcs.size(), 18u);
    struct Case {
        const char* name;
        std::vector<std::string> storedTypes;
        const char* result;
        std::int32_t id;
    };
    const Case cases[] = {
        {"SubStr", {"int", "int", "string"}, "string", 5},
        {"PlayMessage", {"int", "string"}, "int", 0x11},
        {"AcdOperator", {"string", "int"}, "void", 0x32},
        {"CallHangoff", {"int"}, "void", 0x21},
        {"StrCat", {"string", "string"}, "string", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CFunc* func = FindFunc(funcs, c.name);
        ASSERT_NE(func, nullptr);
        std::vector<std::string> stored;
        for (const ValueType type : func->ParameterTypes()) stored.emplace_back(TypeName(type));
        EXPECT_EQ(stored, c.storedTypes);
        EXPECT_EQ(TypeName(func->ResultType()), c.result);
        EXPECT_EQ(func->Number(), c.id);
    }
    EXPECT_EQ(FindFunc(funcs, "strcat"), nullptr);  // names match with case
    // The funcs keep the table's order, so funcs[i] and table row i name the same function.
    for (std::size_t i = 0; i < funcs.size(); ++i)
        EXPECT_EQ(funcs[i]->Name(), BuiltinFunctionTable()[i].name);
}

}  // namespace
}  // namespace vqz
