// A new block, the byte-swap rule at the block's edges and the hex digits of
// an edit.
#include "memblock/mem_block.h"
#include "tests/support/case_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace zembrit {
namespace {

using zembrit::test::PrintTo;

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

// --- The byte-swap rule at the block's edges ---------------------------------------

// Which byte of Data each view position from `first` on shows, -1 for none
// (a "**" cell), for blocks of the window's 16 bytes a row with swapping on.
struct ShownCase {
    const char* name;
    std::uint16_t address;
    std::uint16_t length;
    std::int32_t first;
    std::vector<int> shown;
};

class ByteSwapEdgeTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ByteSwapEdgeTest, ViewPositionsShowTheBytesOfTheSwappedPairs) {
    const auto& c = GetParam();
    auto block = TMemBlock::Create();
    block->Address = c.address;
    block->Length = c.length;
    block->SwapBytes = true;
    std::vector<int> shown;
    for (std::int32_t d = c.first; d < c.first + static_cast<std::int32_t>(c.shown.size()); ++d) {
        const std::int32_t i = block->DataIndex(d);
        shown.push_back(i >= 0 && i < c.length ? i : -1);
    }
    EXPECT_EQ(shown, c.shown);
}

constexpr int N = -1;

INSTANTIATE_TEST_SUITE_P(
    Edges, ByteSwapEdgeTest,
    ::testing::Values(
        // Grid row 1 of a kilobyte at 0x0400: the pairs swapped.
        ShownCase{"EvenAddressFirstRow",
                  0x0400,
                  1024,
                  0,
                  {1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14}},
        // Its last row (grid row 65) lies past the block.
        ShownCase{"EvenAddressLastRowEmpty",
                  0x0400,
                  1024,
                  1024,
                  {N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N}},
        // Four bytes at an odd address: Data[0] is shown nowhere.
        ShownCase{
            "OddAddressFourBytes", 0x0401, 4, 0, {N, 2, 1, N, 3, N, N, N, N, N, N, N, N, N, N, N}},
        ShownCase{"NoBytes", 0x0400, 0, 0, {N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N}},
        // Seventeen bytes at an even address: Data[16] shows one place late.
        ShownCase{"EvenAddressSeventeenSecondRow",
                  0x0400,
                  17,
                  16,
                  {N, 16, N, N, N, N, N, N, N, N, N, N, N, N, N, N}},
        // Thirty-two bytes at an odd address: the third row holds Data[31] only.
        ShownCase{"OddAddressThirtyTwoThirdRow",
                  0x0401,
                  32,
                  32,
                  {31, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N}}),
    zembrit::test::CaseName{});

// The column headers come from the rule's raw index of each first-row
// position, also where it is no byte.
TEST(ByteSwapHeaderTest, FirstRowIndicesGiveTheHeaders) {
    const struct {
        std::uint16_t address;
        std::vector<int> indices;
    } cases[] = {
        {0x0400, {1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14}},
        {0x0401, {-1, 2, 1, 4, 3, 6, 5, 8, 7, 10, 9, 12, 11, 14, 13, 16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        auto block = TMemBlock::Create();
        block->Address = c.address;
        block->Length = 4;
        block->SwapBytes = true;
        std::vector<int> indices;
        for (std::int32_t d = 0; d < 16; ++d) {
            indices.push_back(block->DataIndex(d));
        }
        EXPECT_EQ(indices, c.indices);
    }
}

// Swapping off maps positions straight; at the ends of the 32-bit range the
// swapped index is held there instead of wrapping round to a byte.
TEST(ByteSwapRangeTest, OffIsStraightAndTheRangeEndsHold) {
    const struct {
        std::uint16_t address;
        bool swapBytes;
        std::int32_t position;
        std::int32_t index;
    } cases[] = {
        {0x0401, false, 5, 5},      {0x0400, false, -3, -3},        {0x0400, true, kMax, kMax - 1},
        {0x0401, true, kMax, kMax}, {0x0400, true, kMin, kMin + 1}, {0x0401, true, kMin, kMin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.address) + " " + std::to_string(c.position));
        auto block = TMemBlock::Create();
        block->Address = c.address;
        block->Length = 4;
        block->SwapBytes = c.swapBytes;
        EXPECT_EQ(block->DataIndex(c.position), c.index);
    }
}

// --- Hex digits of an edit -----------------------------------------------------------

TEST(HexDigitToValueTest, DigitsAndLettersGiveTheirValueOtherCharactersZero) {
    const struct {
        char ch;
        int value;
    } cases[] = {
        {'0', 0},
        {'9', 9},
        {'A', 10},
        {'F', 15},
        {'a', 10},
        {'f', 15},
        // The neighbours of each range, and bytes far from them.
        {'/', 0},
        {':', 0},
        {'@', 0},
        {'G', 0},
        {'`', 0},
        {'g', 0},
        {' ', 0},
        {'\0', 0},
        {'\xFF', 0},
        {'\xB0', 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.ch)));
        EXPECT_EQ(TMemBlock::HexDigitToValue(c.ch), c.value);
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
