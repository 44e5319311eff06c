// The block's printable characters, and bytes of every kind in the cells.
#include "memblock/mem_block.h"
#include "tests/memblock/block_helpers.h"
#include "tests/support/case_table.h"
#include "window/text_grid.h"

#include <gtest/gtest.h>

#include <string>

namespace zembrit {
namespace {

using zembrit::test::PrintTo;

using test::WindowGrids;

// Checks the text that GetText builds from a block, and how bytes of different kinds appear in the
// grids and in that text. A case gives the block's settings and raw bytes; the test writes them
// into a new block and compares the result. GetText needs no rendering, so the grids are used just
// by the test that compares all three forms of a byte.
struct TextCase {
    const char* name;
    std::uint16_t address;
    bool swapBytes;
    std::uint16_t length;
    std::string data; // Data from index 0 on; it may reach past the block
    std::string text;
};

class GetTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(GetTextTest, PrintableBytesInViewOrder) {
    const auto& c = GetParam();
    auto block = TMemBlock::Create();
    block->Address = c.address;
    block->Length = c.length;
    block->SwapBytes = c.swapBytes;
    // Copies all the given bytes, also those from index Length on, so that a letter such as Z
    // would appear if the text reached past the block.
    for (std::size_t i = 0; i < c.data.size(); ++i) {
        block->Data[i] = static_cast<std::uint8_t>(c.data[i]);
    }
    EXPECT_EQ(block->GetText(), c.text);
}

// The expected texts cover view positions 0 to Length - 1. For "ABCD" at 0x0401 these are none, C,
// B and none; D would stand at position 4 and is left out, although a grid shows it. The last case
// swaps to a, 0x01, b, 0x7F, ~, 0xFF, 0x1F and a space, of which four are printable. Its literal
// is split because a hex escape would otherwise swallow the letter after it.
INSTANTIATE_TEST_SUITE_P(
    Texts, GetTextTest,
    ::testing::Values(TextCase{"Empty", 0x0400, true, 0, "ABCD", ""},
                      TextCase{"EvenPairsSwapped", 0x0400, true, 4, "ABCD", "BADC"},
                      TextCase{"OddSkipsFirstAndLast", 0x0401, true, 4, "ABCD", "CB"},
                      TextCase{"OddThree", 0x0401, true, 3, "ABCZ", "CB"},
                      TextCase{"EvenOddLengthLeavesLastOut", 0x0400, true, 3, "ABCZ", "BA"},
                      TextCase{"EvenSeventeen", 0x0400, true, 17, "ABCDEFGHIJKLMNOPQZ",
                               "BADCFEHGJILKNMPO"},
                      TextCase{"SwapOff", 0x0401, false, 4, "ABCDZ", "ABCD"},
                      TextCase{"DropsUnprintable", 0x0400, true, 8,
                               std::string("\x01"
                                           "a\x7F"
                                           "b\xFF~ \x1F",
                                           8),
                               "ab~ "}),
    zembrit::test::CaseName{});

// One byte of each kind, twice (so the swap keeps it in place), in both grids
// and in the text.
TEST(ByteKindsTest, HexCellCharacterCellAndText) {
    // The bytes sit at the edges of the printable range: 0x20 and 0x7E are in the text, 0x7F is
    // not.
    const struct {
        std::uint8_t byte;
        const char* hex;
        bool inText;
    } cases[] = {{0x00, "00", false}, {0x20, "20", true},  {0x41, "41", true},
                 {0x7E, "7E", true},  {0x7F, "7F", false}, {0xFF, "FF", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        auto block = TMemBlock::Create();
        block->SwapBytes = true;
        block->Address = 0x0400;
        block->Length = 2;
        block->Data[0] = c.byte;
        block->Data[1] = c.byte;
        WindowGrids grids;
        block->ShowInGrids(grids.hex, grids.chars);
        // The count of 1 matters for byte 0x00: the result is a string holding one null character,
        // not an empty one.
        const std::string itself(1, static_cast<char>(c.byte));
        for (int col = 0; col < 2; ++col) {
            EXPECT_EQ(grids.hex.Cell(col + 1, 1), c.hex);
            EXPECT_EQ(grids.chars.Cell(col, 1), itself);
        }
        // The text drops unprintable bytes without a substitute, while the character cell keeps
        // the raw byte.
        EXPECT_EQ(block->GetText(), c.inText ? itself + itself : "");
    }
}

} // namespace
} // namespace zembrit
