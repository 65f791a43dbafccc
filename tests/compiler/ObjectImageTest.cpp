// The object image: exact bytes of the header, code area, cells and entry address.
#include <gtest/gtest.h>

#include "compiler/CAreas.h"
#include "compiler/CDataMemory.h"
#include "compiler/CodeArea.h"
#include "compiler/ObjectImage.h"
#include "platform/Cp1251.h"
#include "TestLanguage.h"

namespace vqz {
namespace {

// Turns a list of byte values into a string, so that expected slices of the image can be written
// as numbers. Each value is narrowed to char, so 0xFF becomes the byte 0xFF.
std::string Bytes(std::initializer_list<int> bytes)
{
    std::string out;
    for (int b : bytes)
        out.push_back(static_cast<char>(b));
    return out;
}

class ObjectImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::UseTestLanguage();
        areas.Init();
    }
    // Builds the image from the given code and entry, with whatever cells the test put into
    // memory.
    std::string Image(std::span<const std::uint8_t> code, std::int32_t entry) const
    {
        return BuildObjectImage(code, entry, memory.Cells());
    }

    // areas is declared before memory so that it exists when memory is constructed from it. Init
    // runs later, in SetUp, before any test declares cells.
    CAreas areas;
    CDataMemory memory{areas};
};

TEST_F(ObjectImageTest, MinimalProgram)
{
    // The image is 4 header bytes, the 65,536-byte code area, a 4-byte cell count and a 4-byte
    // entry, so 4 + 65,536 + 8 = 65,548 bytes.
    const std::uint8_t code[] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x14, 0x0E};
    const std::string image = Image(code, 0);
    ASSERT_EQ(image.size(), 65548u);
    EXPECT_EQ(image.substr(0, 12), Bytes({0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0x14, 0x0E}));
    // The unused rest of the code area, 65,536 − 8 = 65,528 bytes, is filled with 0x0E.
    EXPECT_EQ(image.substr(12, 65528), std::string(65528, '\x0E'));
    // With no cells the count is zero, and entry 0 follows. Both are big-endian, as the next test
    // shows with 5 and 2.
    EXPECT_EQ(image.substr(65540), Bytes({0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ObjectImageTest, CellsInIndexOrder)
{
    memory.Declare("$a", ValueType::Int);
    memory.InternString("Hi");
    memory.InternString(Utf8ToCp1251("Привет"));
    memory.InternString("$a@@0");  // looks like a decorated name, still a string
    memory.InternString("");
    const std::uint8_t code[] = {0x0E, 0x0E, 0x0E};
    const std::string image = Image(code, 2);
    // Five cells add one leading byte each plus 2, 6, 5 and 0 text bytes, so 5 + 13 = 18 bytes
    // beyond the fixed 65,548.
    ASSERT_EQ(image.size(), 65548u + 5 + 2 + 6 + 5 + 0);
    // The count 5 comes first, then the int cell as the single byte 0x00, then each string as a
    // length byte and its bytes, and last the entry 2 in four bytes.
    const std::string expected = Bytes({0, 0, 0, 5, 0x00, 2, 'H', 'i', 6}) + Utf8ToCp1251("Привет") +
                                 Bytes({5, '$', 'a', '@', '@', '0', 0x00, 0, 0, 0, 2});
    EXPECT_EQ(image.substr(65540), expected);
    // Pins the converted word to explicit bytes right after its length byte, so the check does not
    // rest on Utf8ToCp1251 alone.
    EXPECT_EQ(image.substr(65548, 7), Bytes({0x06, 0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2}));
}

TEST_F(ObjectImageTest, FullCodeAreaLeavesNoFiller)
{
    std::vector<std::uint8_t> code(CodeAreaSize, 0x01);
    code.back() = 0x0E;
    // 65,535 is the largest entry accepted; it is written as 00 00 FF FF.
    const std::string image = Image(code, 65535);
    ASSERT_EQ(image.size(), 65548u);
    EXPECT_EQ(image.substr(4, 3), "\x01\x01\x01");
    // The last two code bytes sit just before the cell count at offset 65,540.
    EXPECT_EQ(image.substr(65538, 2), Bytes({0x01, 0x0E}));
    EXPECT_EQ(image.substr(65540), Bytes({0, 0, 0, 0, 0, 0, 0xFF, 0xFF}));
}

TEST_F(ObjectImageTest, RefusesWhatTheFormatCannotHold)
{
    // One byte more than the code area throws instead of being cut short.
    const std::vector<std::uint8_t> tooLong(CodeAreaSize + 1, 0x0E);
    EXPECT_THROW(Image(tooLong, 0), std::invalid_argument);
    const std::uint8_t code[] = {0x0E};
    // An entry below zero, or above 65,535 on the next line, is refused.
    EXPECT_THROW(Image(code, -1), std::invalid_argument);
    EXPECT_THROW(Image(code, 65536), std::invalid_argument);

    // A cell table that did not come through the compiler's own check.
    std::vector<std::unique_ptr<CSymbol>> cells;
    // A 256-byte string is one more than a one-byte length prefix can count.
    cells.push_back(std::make_unique<CStringSymbol>(0, std::string(256, 'x')));
    EXPECT_THROW(BuildObjectImage(code, 0, cells), std::invalid_argument);
}

}  // namespace
}  // namespace vqz
