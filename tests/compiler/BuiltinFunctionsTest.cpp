// The built-in table: names and ids the core depends on, and the stored parameter order.
#include <gtest/gtest.h>

#include <set>

#include "compiler/BuiltinFunctions.h"

namespace vqz {
namespace {

TEST(BuiltinFunctionsTest, EighteenDistinctNamesAndIdsInTheirGroups)
{
    const auto table = BuiltinFunctionTable();
    ASSERT_EQ(table.size(), 18u);
    std::set<std::string_view> names;
    std::set<std::int32_t> ids;
    for (const auto& builtin : table) {
        names.insert(builtin.name);
        ids.insert(builtin.id);
    }
    EXPECT_EQ(names.size(), 18u);
    EXPECT_EQ(ids, (std::set<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 0x10, 0x11, 0x12, 0x13, 0x14, 0x20, 0x21,
                                           0x30, 0x31, 0x32}));
    EXPECT_EQ(table.front().name, "StrPrint");
    EXPECT_EQ(table.back().name, "AcdOperator");
}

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
        EXPECT_EQ(func->ParameterTypes(), c.storedTypes);
        EXPECT_EQ(func->ResultType(), c.result);
        EXPECT_EQ(func->Number(), c.id);
    }
    EXPECT_EQ(FindFunc(funcs, "strcat"), nullptr);  // names match with case
    for (std::size_t i = 0; i < funcs.size(); ++i)
        EXPECT_EQ(funcs[i]->Name(), BuiltinFunctionTable()[i].name);
}

}  // namespace
}  // namespace vqz
