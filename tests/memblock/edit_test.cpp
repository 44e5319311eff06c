// Single-byte edits from either grid.
#include "memblock/mem_block.h"
#include "tests/memblock/block_helpers.h"
#include "tests/support/case_table.h"
#include "window/text_grid.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

namespace zembrit {
namespace {

using zembrit::test::PrintTo;

using test::Hex2;
using test::MakeBlock;
using test::WindowGrids;

// The column arithmetic must cope with these values: col + 1 overflows at kMax and col - 1 at
// kMin.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Checks that exactly Data[index] changed to `byte` (nothing changed for an
// index of -1), comparing with `before`.
void ExpectOnlyByteChanged(const TMemBlock& block, const TMemBlock& before, int index,
                           std::uint8_t byte) {
    // All of Data is compared, also the part past Length, so a stray write there is found too. The
    // loop ends at the first mismatch to keep a shifted block from reporting thousands of bytes.
    for (std::size_t i = 0; i < block.Data.size(); ++i) {
        const std::uint8_t expected = static_cast<int>(i) == index ? byte : before.Data[i];
        if (block.Data[i] != expected) {
            ADD_FAILURE() << "Data[" << i << "] is " << Hex2(block.Data[i]) << ", expected "
                          << Hex2(expected);
            return;
        }
    }
}

// Checks that `grid` equals `before` but for cell (col, row), which holds `text`.
void ExpectOnlyCellChanged(const TextGrid& grid, const TextGrid& before, int col, int row,
                           const std::string& text) {
    // The expected grid is built from the old one and compared as a whole, so a changed neighbour
    // cell fails as well.
    TextGrid expected = before;
    expected.SetCell(col, row, text);
    EXPECT_TRUE(grid == expected) << "cell (" << col << ", " << row << ") is "
                                  << grid.Cell(col, row) << ", expected " << text;
}

// --- From the character grid ------------------------------------------------------

struct CharEditCase {
    const char* name;
    std::uint16_t address;
    std::uint16_t length;
    char ch;
    std::int32_t col; // character grid column
    std::int32_t row;
    // At an even address the two bytes of each pair are shown swapped, so the index is (row - 1) *
    // 16 + col with its lowest bit flipped: column 15 of row 2 is position 31 and index 30.
    int index; // the Data index that changes, -1 for none
};

class SetFromCharTest : public ::testing::TestWithParam<CharEditCase> {};

// The block is rendered first because an edit finds its byte through the last rendering. Copies of
// the block and the grids are then compared with the state after one edit.
TEST_P(SetFromCharTest, StoresTheCodeAndRefreshesTheHexCell) {
    const auto& c = GetParam();
    auto block = MakeBlock(c.address, c.length);
    WindowGrids grids;
    block->ShowInGrids(grids.hex, grids.chars);
    const TMemBlock before = *block;
    const WindowGrids gridsBefore = grids;

    block->SetFromChar(c.ch, c.col, c.row, grids.hex);

    // char may be signed, so '\xFF' is turned into 0xFF before it is compared or written as two
    // digits.
    const auto byte = static_cast<std::uint8_t>(c.ch);
    ExpectOnlyByteChanged(*block, before, c.index, byte);
    if (c.index < 0) {
        EXPECT_TRUE(grids.hex == gridsBefore.hex) << "a cell without a byte changes no cell";
    } else {
        // Column 0 of the hex grid holds the row labels, so its byte cells stand one column
        // further right. The sum is formed only for cases with a byte, which keeps kMax + 1 out of
        // it.
        ExpectOnlyCellChanged(grids.hex, gridsBefore.hex, c.col + 1, c.row, Hex2(byte));
    }
    EXPECT_TRUE(grids.chars == gridsBefore.chars) << "the character cell is the caller's";
}

// The 17-byte block shows its last byte, index 16, at position 17, while position 16 belongs to
// index 17, which is past the end. Testing the position against Length would get both wrong; the
// converted index has to be tested. At an odd address position 0 has no byte and position 1 shows
// index 2.
INSTANTIATE_TEST_SUITE_P(
    Edits, SetFromCharTest,
    ::testing::Values(CharEditCase{"EvenFirstCell", 0x0400, 1024, 'J', 0, 1, 1},
                      CharEditCase{"OddSecondCell", 0x0401, 1024, 'J', 1, 1, 2},
                      CharEditCase{"LaterRow", 0x0400, 1024, 'x', 15, 2, 30},
                      CharEditCase{"ZeroByte", 0x0400, 1024, '\0', 3, 1, 2},
                      CharEditCase{"TopByte", 0x0400, 1024, '\xFF', 2, 1, 3},
                      CharEditCase{"LastByteShownPastLength", 0x0400, 17, 'J', 1, 2, 16},
                      CharEditCase{"OddFirstCellHasNoByte", 0x0401, 4, 'J', 0, 1, -1},
                      CharEditCase{"PlaceholderPastLength", 0x0400, 17, 'J', 0, 2, -1},
                      CharEditCase{"PlaceholderInLastRow", 0x0400, 1024, 'J', 5, 65, -1},
                      CharEditCase{"HeaderRow", 0x0400, 1024, 'J', 0, 0, -1},
                      CharEditCase{"RowBelowRendering", 0x0400, 17, 'J', 0, 3, -1},
                      CharEditCase{"NegativeColumn", 0x0400, 1024, 'J', -1, 1, -1},
                      CharEditCase{"ColumnPastRow", 0x0400, 1024, 'J', 16, 1, -1},
                      CharEditCase{"NegativeRow", 0x0400, 1024, 'J', 0, -1, -1},
                      CharEditCase{"LargestValues", 0x0400, 1024, 'J', kMax, kMax, -1},
                      CharEditCase{"SmallestValues", 0x0400, 1024, 'J', kMin, kMin, -1},
                      CharEditCase{"EmptyBlock", 0x0400, 0, 'J', 1, 1, -1}),
    zembrit::test::CaseName{});

// --- From the hex grid ----------------------------------------------------------

struct HexEditCase {
    const char* name;
    std::uint16_t address;
    std::uint16_t length;
    // Two digits and a trailing space, which must not disturb the conversion.
    const char* text;
    std::int32_t col; // hex grid column
    std::int32_t row;
    int index; // the Data index that changes, -1 for none
    std::uint8_t byte;
};

class SetFromHexTest : public ::testing::TestWithParam<HexEditCase> {};

// Only the character grid is passed to the edit, so the hex cell must stay as it was although its
// byte has changed.
TEST_P(SetFromHexTest, StoresTheByteAndRefreshesTheCharacterCell) {
    const auto& c = GetParam();
    auto block = MakeBlock(c.address, c.length);
    WindowGrids grids;
    block->ShowInGrids(grids.hex, grids.chars);
    const TMemBlock before = *block;
    const WindowGrids gridsBefore = grids;

    block->SetFromHex(c.text, c.col, c.row, grids.chars);

    ExpectOnlyByteChanged(*block, before, c.index, c.byte);
    if (c.index < 0) {
        EXPECT_TRUE(grids.chars == gridsBefore.chars) << "a cell without a byte changes no cell";
    } else {
        // col - 1 is formed only when there is a byte, so the kMin case does not overflow here.
        // The count constructor keeps a zero byte as a text of one character, where a C string
        // would be empty.
        ExpectOnlyCellChanged(grids.chars, gridsBefore.chars, c.col - 1, c.row,
                              std::string(1, static_cast<char>(c.byte)));
    }
    EXPECT_TRUE(grids.hex == gridsBefore.hex) << "the hex cell keeps the user's text";
}

INSTANTIATE_TEST_SUITE_P(
    Edits, SetFromHexTest,
    ::testing::Values(HexEditCase{"EvenSecondRow", 0x0400, 1024, "4A ", 1, 2, 17, 0x4A},
                      HexEditCase{"OddFirstByte", 0x0401, 1024, "4A ", 2, 1, 2, 0x4A},
                      HexEditCase{"ZeroByte", 0x0400, 1024, "00 ", 16, 1, 14, 0x00},
                      HexEditCase{"LowerCaseDigits", 0x0400, 1024, "ff ", 3, 1, 3, 0xFF},
                      HexEditCase{"LastByteShownPastLength", 0x0400, 17, "7E ", 2, 2, 16, 0x7E},
                      HexEditCase{"OddFirstCellHasNoByte", 0x0401, 4, "4A ", 1, 1, -1, 0},
                      HexEditCase{"PlaceholderPastLength", 0x0400, 17, "4A ", 1, 2, -1, 0},
                      HexEditCase{"LabelColumn", 0x0400, 1024, "4A ", 0, 1, -1, 0},
                      HexEditCase{"HeaderRow", 0x0400, 1024, "4A ", 1, 0, -1, 0},
                      HexEditCase{"ColumnPastRow", 0x0400, 1024, "4A ", 17, 1, -1, 0},
                      HexEditCase{"RowBelowRendering", 0x0400, 1024, "4A ", 1, 66, -1, 0},
                      HexEditCase{"SmallestColumn", 0x0400, 1024, "4A ", kMin, 1, -1, 0},
                      HexEditCase{"LargestValues", 0x0400, 1024, "4A ", kMax, kMax, -1, 0}),
    zembrit::test::CaseName{});

// --- Before any rendering --------------------------------------------------------

TEST(EditBeforeRenderingTest, ChangesNothing) {
    // The block has a length of 1024, but nothing was rendered, so no cell stands for a byte yet
    // and both edits must be dropped without an exception.
    auto block = MakeBlock(0x0400, 1024);
    const TMemBlock before = *block;
    WindowGrids grids;
    const WindowGrids gridsBefore = grids;
    block->SetFromChar('J', 0, 1, grids.hex);
    block->SetFromHex("4A ", 1, 1, grids.chars);
    ExpectOnlyByteChanged(*block, before, -1, 0);
    EXPECT_TRUE(grids.hex == gridsBefore.hex);
    EXPECT_TRUE(grids.chars == gridsBefore.chars);
}

// --- A shorter block after a rendering --------------------------------------------

TEST(EditAfterShorterFetchTest, StaysWithinTheBlock) {
    // The last rendering had 1024 bytes; the block now holds 4, as after a
    // fetch that was not rendered. Cells of the old rendering beyond the
    // block take no edit.
    auto block = MakeBlock(0x0400, 1024);
    WindowGrids grids;
    block->ShowInGrids(grids.hex, grids.chars);
    // Only Length shrinks; the grids still show the rendering of 1024 bytes.
    block->Length = 4;
    const TMemBlock before = *block;
    // Position 5 is index 4, the first one outside the four bytes. Hex column 6 in the next line
    // is the same position.
    block->SetFromChar('J', 5, 1, grids.hex);
    block->SetFromHex("4A ", 6, 1, grids.chars);
    ExpectOnlyByteChanged(*block, before, -1, 0);
    // Position 2 is index 3, the last one inside. Storing it shows that the block still takes
    // edits and that the limit lies exactly at Length.
    block->SetFromChar('J', 2, 1, grids.hex);
    ExpectOnlyByteChanged(*block, before, 3, 'J');
}

// --- Grids narrower than the last rendering ---------------------------------------

// Edits must come with the grids that were rendered into: a narrower one is a
// broken contract, refused before any byte is stored.
TEST(EditIntoNarrowerGridTest, IsRefusedLoudlyAndStoresNothing) {
    auto block = MakeBlock(0x0400, 1024);
    WindowGrids grids;
    block->ShowInGrids(grids.hex, grids.chars);
    const TMemBlock before = *block;
    // Each grid lacks just its last column, while the cells to refresh, hex column 1 and character
    // column 0, still exist. The refusal must therefore come from the width and not from an absent
    // cell.
    TextGrid narrowHex(test::kHexColumns - 1, 2);
    TextGrid narrowChars(test::kCharColumns - 1, 2);

    EXPECT_THROW(block->SetFromChar('J', 0, 1, narrowHex), std::logic_error);
    EXPECT_THROW(block->SetFromHex("4A ", 1, 1, narrowChars), std::logic_error);
    // A check made after the store would throw as well but leave Data changed.
    ExpectOnlyByteChanged(*block, before, -1, 0);
}

} // namespace
} // namespace zembrit
