// Data cells and scopes: decorated names, scope numbering and which declaration a use finds.
#include <gtest/gtest.h>

#include "compiler/CAreas.h"
#include "compiler/CDataMemory.h"
#include "compiler/LimitErrors.h"
#include "TestLanguage.h"

namespace vqz {
namespace {

class DataMemoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::UseTestLanguage();
        areas.Init();
    }
    std::string NameOf(std::int32_t index) const { return memory.Cells().at(index)->Name(); }

    CAreas areas;
    CDataMemory memory{areas};
};

TEST_F(DataMemoryTest, EqualLiteralsShareOneCellAndCaseMatters)
{
    const std::int32_t first = memory.InternString("Hello");
    EXPECT_EQ(memory.InternString("Hello"), first);
    EXPECT_EQ(memory.InternString("Hello"), first);
    EXPECT_NE(memory.InternString("hello"), first);
    EXPECT_EQ(memory.Cells().size(), 2u);
}

TEST_F(DataMemoryTest, ScopeNumbersAcrossTwoFunctionsAreNeverReused)
{
    std::vector<std::int32_t> numbers;
    for (int function = 0; function < 2; ++function) {
        numbers.push_back(areas.Enter().Number());
        numbers.push_back(areas.Enter().Number());
        areas.Leave();
        areas.Leave();
        numbers.push_back(areas.CurrentNumber());
    }
    EXPECT_EQ(numbers, (std::vector<std::int32_t>{1, 2, 0, 3, 4, 0}));
    EXPECT_EQ(areas.Tree().Top().Children().size(), 1u);
    EXPECT_EQ(areas.Tree().Top().Children()[0]->Children().size(), 2u);
    EXPECT_THROW(areas.Leave(), std::logic_error);
}

TEST_F(DataMemoryTest, NameThatIsAPrefixOfAnotherFindsItsOwnCell)
{
    areas.Enter();
    const std::int32_t ab = memory.Declare("$ab", ValueType::String);
    const std::int32_t a = memory.Declare("$a", ValueType::Int);
    EXPECT_EQ(memory.FindVariable("$a"), a);
    EXPECT_EQ(memory.FindVariable("$ab"), ab);
    EXPECT_EQ(memory.FindVariable("$a@@7"), a);  // anything from "@@" on is ignored
    EXPECT_EQ(memory.TypeOf(a), ValueType::Int);
    EXPECT_EQ(memory.FindVariable("$"), -1);
}

TEST_F(DataMemoryTest, DeclarationAfterAClosedBlockTakesTheEnclosingScope)
{
    areas.Enter();  // function body, scope 1
    areas.Enter();  // inner block, scope 2
    const std::int32_t t = memory.Declare("$t", ValueType::Int);
    areas.Leave();
    const std::int32_t u = memory.Declare("$u", ValueType::Int);
    EXPECT_EQ(NameOf(t), "$t@@2");
    EXPECT_EQ(NameOf(u), "$u@@1");
    EXPECT_EQ(memory.FindVariable("$u"), u);
    EXPECT_EQ(memory.FindVariable("$t"), -1);  // its block has been left
    EXPECT_EQ(memory.Declare("$u", ValueType::String), -1);  // second declaration in the same scope
    areas.Enter();
    EXPECT_GE(memory.Declare("$u", ValueType::String), 0);  // an inner scope may shadow it
}

TEST_F(DataMemoryTest, InnermostDeclarationWinsAndSiblingsAreInvisible)
{
    const std::int32_t global = memory.Declare("$g", ValueType::Int);
    areas.Enter();  // first function, scope 1
    const std::int32_t local = memory.Declare("$g", ValueType::String);
    areas.Enter();  // if block, scope 2
    const std::int32_t inner = memory.Declare("$x", ValueType::Int);
    EXPECT_EQ(memory.FindVariable("$g"), local);
    EXPECT_EQ(memory.FindVariable("$x"), inner);
    areas.Leave();
    areas.Enter();  // else block, scope 3: sibling of scope 2
    EXPECT_EQ(memory.FindVariable("$x"), -1);
    areas.Leave();
    areas.Leave();
    areas.Enter();  // second function, scope 4
    EXPECT_EQ(NameOf(global), "$g@@0");
    EXPECT_EQ(memory.FindVariable("$g"), global);
    EXPECT_EQ(memory.FindVariable("$x"), -1);  // only the other function declares it
}

TEST_F(DataMemoryTest, StringCellsAndVariableCellsAreLookedUpApart)
{
    const std::int32_t global = memory.Declare("$g", ValueType::Int);
    // A literal whose text is a decorated name gets its own string cell...
    const std::int32_t literal = memory.InternString("$g@@0");
    EXPECT_NE(literal, global);
    EXPECT_TRUE(memory.Cells().at(literal)->IsString());
    EXPECT_EQ(memory.FindString("$g@@0"), literal);
    // ...and a literal seen first never blocks a declaration of that name.
    areas.Enter();
    const std::int32_t earlier = memory.InternString("$h@@1");
    const std::int32_t h = memory.Declare("$h", ValueType::Int);
    ASSERT_GE(h, 0);
    EXPECT_NE(h, earlier);
    EXPECT_EQ(memory.FindDeclaration("$h@@1"), h);
    EXPECT_EQ(memory.FindVariable("$h"), h);
    EXPECT_THROW(memory.TypeOf(earlier), std::invalid_argument);
}

TEST_F(DataMemoryTest, StringLongerThanItsLengthByteIsACompileError)
{
    EXPECT_GE(memory.InternString(std::string(255, 'x')), 0);
    EXPECT_THROW(memory.InternString(std::string(256, 'x')), EStringTooLongErr);
    EXPECT_EQ(memory.Cells().size(), 1u);
    EXPECT_EQ(memory.InternString(""), 1);  // the empty literal is a cell too
}

}  // namespace
}  // namespace vqz
