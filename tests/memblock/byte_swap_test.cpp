// A new block, the byte-swap rule and the hex digits of an edit.
#include "memblock/mem_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

namespace zembrit {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(CreateTest, EveryFieldIsZero) {
    const auto block = TMemBlock::Create();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Address, 0);
    EXPECT_EQ(block->Length, 0);
    EXPECT_EQ(block->Remote, nullptr);
    EXPECT_FALSE(block->SwapBytes);
    EXPECT_EQ(block->Columns, 0);
    EXPECT_EQ(block->Rows, 0);
    EXPECT_EQ(block->Data.size(), 34001u);
    EXPECT_TRUE(std::all_of(block->Data.begin(), block->Data.end(), [](auto b) { return b == 0; }));
}

struct DataIndexCase {
    const char* name;
    std::uint16_t address;
    bool swapBytes;
    std::int32_t position;
    std::int32_t index;
    friend void PrintTo(const DataIndexCase& c, std::ostream* os) { *os << c.name; }
};

class DataIndexTest : public ::testing::TestWithParam<DataIndexCase> {};

TEST_P(DataIndexTest, FlipsTheLowestBitOfTheRemoteAddress) {
    const auto& c = GetParam();
    auto block = TMemBlock::Create();
    block->Address = c.address;
    block->Length = 4;
    block->SwapBytes = c.swapBytes;
    EXPECT_EQ(block->DataIndex(c.position), c.index);
}

INSTANTIATE_TEST_SUITE_P(
    ByteSwap, DataIndexTest,
    ::testing::Values(DataIndexCase{"EvenFirst", 0x0400, true, 0, 1},
                      DataIndexCase{"EvenSecond", 0x0400, true, 1, 0},
                      DataIndexCase{"EvenLaterPair", 0x0400, true, 14, 15},
                      DataIndexCase{"OddFirstHasNoByte", 0x0401, true, 0, -1},
                      DataIndexCase{"OddSecond", 0x0401, true, 1, 2},
                      DataIndexCase{"OddThird", 0x0401, true, 2, 1},
                      DataIndexCase{"TopAddressNotReduced", 0xFFFF, true, 1, 2},
                      DataIndexCase{"TopAddressFirst", 0xFFFF, true, 0, -1},
                      DataIndexCase{"EvenNegative", 0x0400, true, -1, -2},
                      DataIndexCase{"OddNegative", 0x0401, true, -1, 0},
                      DataIndexCase{"OffIsStraight", 0x0401, false, 5, 5},
                      DataIndexCase{"OffNegative", 0x0400, false, -3, -3},
                      DataIndexCase{"LargestPositionOddSum", 0x0400, true, kMax, kMax - 1},
                      DataIndexCase{"LargestPositionEvenSumHeld", 0x0401, true, kMax, kMax},
                      DataIndexCase{"SmallestPositionEvenSum", 0x0400, true, kMin, kMin + 1},
                      DataIndexCase{"SmallestPositionOddSumHeld", 0x0401, true, kMin, kMin}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HexDigitToValueTest, DigitsAndLettersOfBothCasesOtherwiseZero) {
    for (int code = 0; code < 256; ++code) {
        const char ch = static_cast<char>(code);
        SCOPED_TRACE(code);
        int expected = 0;
        if (ch >= '0' && ch <= '9') {
            expected = ch - '0';
        } else if (ch >= 'A' && ch <= 'F') {
            expected = ch - 'A' + 10;
        } else if (ch >= 'a' && ch <= 'f') {
            expected = ch - 'a' + 10;
        }
        EXPECT_EQ(TMemBlock::HexDigitToValue(ch), expected);
    }
}

TEST(HexPairToByteTest, FirstTwoCharactersGiveTheByte) {
    const struct {
        std::string_view text;
        int value;
    } cases[] = {
        {"FF", 255},  {"0A", 10},   {"A0", 160}, {"A0F", 160}, {"4A ", 0x4A}, {"7f", 0x7F},
        {"G1", 0x01}, {"1G", 0x10}, {"F", 0xF0}, {"", 0},      {" ", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(TMemBlock::HexPairToByte(c.text), c.value);
    }
}

TEST(HexPairToByteTest, ReadsNothingPastAShortText) {
    // The character after the view's end is a digit; it must not count.
    const char text[] = "A5";
    EXPECT_EQ(TMemBlock::HexPairToByte(std::string_view(text, 1)), 0xA0);
    EXPECT_EQ(TMemBlock::HexPairToByte(std::string_view(text, 0)), 0x00);
}

} // namespace
} // namespace zembrit
