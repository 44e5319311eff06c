// What keys and edits in the two grids do to the block and the grids, as
// both windows' grid handlers apply it.
#include "tests/memblock/block_helpers.h"

#include "memblock/grid_layout.h"
#include "tests/window/linked_grids.h"
#include "window/grid_edits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zembrit {
namespace {

using test::Hex2;
using test::LinkedGrids;
using test::MakeBlock;

using Place = std::pair<int, int>; // column, row

Place CursorOf(const test::CursorTextGrid& grid) {
    return {grid.Col(), grid.Row()};
}

constexpr std::uint16_t kOdd = 0x1001;
constexpr std::uint16_t kEven = 0x1000;

// Linked grids holding a block of 64 bytes (grid rows 1 to 5). At an odd
// address, cell (1, 1) of the hex grid and (0, 1) of the character grid show
// "**" (no byte), and of row 5 only column 0 of the character grid holds one;
// at an even address rows 1 to 4 hold bytes and row 5 none.
class GridEditsTest : public ::testing::Test {
protected:
    void SetUp() override { Show(kOdd); }

    void Show(std::uint16_t address) {
        block = MakeBlock(address, 64);
        block->ShowInGrids(grids.hex, grids.chars);
    }

    std::unique_ptr<TMemBlock> block;
    LinkedGrids grids;
};

TEST_F(GridEditsTest, TheHexGridTakesOnlyHexDigitsAndOnlyOnACellWithAByte) {
    ASSERT_EQ(grids.hex.Cell(1, 1), NoByteText);
    grids.hex.Place(3, 2);
    for (const char key : std::string("0123456789abcdefABCDEF")) {
        EXPECT_TRUE(HexGridTakesKey(grids.hex, key)) << key;
    }
    for (const char key : {'g', 'G', ' ', '\b', '\r', '\x1b', '\0', '$', '\xE9'}) {
        EXPECT_FALSE(HexGridTakesKey(grids.hex, key)) << static_cast<int>(key);
    }
    grids.hex.Place(1, 1);
    EXPECT_FALSE(HexGridTakesKey(grids.hex, '4'));
}

TEST_F(GridEditsTest, AHexEditStoresTheByteOnceBothDigitsAreThere) {
    struct Case {
        const char* name;
        std::string text;
        Place cell;
        int byte; // -1: nothing stored
    };
    const Case cases[] = {
        {"both digits", "42", {3, 2}, 0x42},
        {"lower case", "7f", {3, 2}, 0x7F},
        {"longer text", "A0 ", {16, 3}, 0xA0},
        {"one position unfilled", "4 ", {3, 2}, -1},
        {"one character", "4", {3, 2}, -1},
        {"not a digit", "4g", {3, 2}, -1},
        {"empty", "", {3, 2}, -1},
        {"cell without a byte", "42", {1, 1}, -1},
    };
    ASSERT_EQ(grids.hex.Cell(1, 1), NoByteText);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(kOdd);
        const TMemBlock before = *block;
        const auto [col, row] = c.cell;
        const std::int32_t expectedIndex =
            TGridLayout(*block).IndexAt(GridKind::Hex, col, row).value_or(-1);
        const std::string charCell = grids.chars.Cell(col - 1, row);

        const std::int32_t index = StoreHexEdit(*block, c.text, col, row, grids.chars);

        if (c.byte < 0) {
            EXPECT_EQ(index, -1);
            EXPECT_EQ(block->Data, before.Data);
            EXPECT_EQ(grids.chars.Cell(col - 1, row), charCell);
            continue;
        }
        ASSERT_GE(expectedIndex, 0);
        EXPECT_EQ(index, expectedIndex);
        EXPECT_EQ(Hex2(block->Data[static_cast<std::size_t>(index)]), Hex2(c.byte));
        EXPECT_EQ(grids.chars.Cell(col - 1, row), std::string(1, static_cast<char>(c.byte)));
        block->Data[static_cast<std::size_t>(index)] = before.Data[static_cast<std::size_t>(index)];
        EXPECT_EQ(block->Data, before.Data) << "another byte changed";
    }
}

TEST_F(GridEditsTest, ATypedCharacterIsStoredShownAndTheCursorAdvances) {
    struct Case {
        const char* name;
        std::uint16_t address;
        Place from;
        char typed;
        Place to;    // the character grid's cursor afterwards
        Place hexTo; // the hex grid's, which follows it
    };
    const Case cases[] = {
        {"inside a row", kEven, {4, 2}, 'x', {5, 2}, {6, 2}},
        {"last column", kEven, {15, 1}, 'x', {0, 2}, {1, 2}},
        {"a control character", kEven, {4, 3}, '\0', {5, 3}, {6, 3}},
        // The step to column 0 of row 1 is refused ("**"); the step down still
        // runs.
        {"last column, column 0 without a byte", kOdd, {15, 1}, 'x', {15, 2}, {16, 2}},
        // The only cell of row 5 with a byte: the step right lands on "**",
        // which refuses it.
        {"refused step", kOdd, {0, 5}, 'Q', {0, 5}, {1, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.address);
        grids.chars.Place(c.from.first, c.from.second);
        grids.hex.Place(c.from.first + 1, c.from.second);
        const std::int32_t index =
            TGridLayout(*block).IndexAt(GridKind::Chars, c.from.first, c.from.second).value_or(-1);
        ASSERT_GE(index, 0);
        std::vector<std::int32_t> stored;

        TypeIntoCharGrid(*block, c.typed, grids.chars, grids.hex,
                         [&](std::int32_t i) { stored.push_back(i); });

        EXPECT_EQ(stored, std::vector<std::int32_t>{index});
        EXPECT_EQ(block->Data[static_cast<std::size_t>(index)], static_cast<std::uint8_t>(c.typed));
        EXPECT_EQ(grids.chars.Cell(c.from.first, c.from.second), std::string(1, c.typed));
        EXPECT_EQ(grids.hex.Cell(c.from.first + 1, c.from.second),
                  Hex2(static_cast<std::uint8_t>(c.typed)));
        EXPECT_EQ(CursorOf(grids.chars), c.to);
        EXPECT_EQ(CursorOf(grids.hex), c.hexTo);
    }
}

// At the last column of the grid's last row the cursor goes back to column 0
// of row 1. (A rendering always ends in a row without bytes; here the grid
// has lost that row, so that its last row holds bytes.)
TEST_F(GridEditsTest, TypingInTheLastCellGoesBackToTheFirstRow) {
    Show(kEven);
    grids.chars.SetRowCount(5);
    grids.chars.Place(15, 4);
    grids.hex.Place(16, 4);
    TypeIntoCharGrid(*block, 'z', grids.chars, grids.hex);
    EXPECT_EQ(grids.chars.Cell(15, 4), "z");
    EXPECT_EQ(CursorOf(grids.chars), Place(0, 1));
    EXPECT_EQ(CursorOf(grids.hex), Place(1, 1));
}

TEST_F(GridEditsTest, TypingOnACellWithoutAByteChangesNothing) {
    ASSERT_EQ(grids.chars.Cell(0, 1), NoByteText);
    const TMemBlock before = *block;
    const TextGrid hexBefore = grids.hex;
    const TextGrid charsBefore = grids.chars;
    grids.chars.Place(0, 1);
    grids.hex.Place(5, 3);
    bool called = false;
    TypeIntoCharGrid(*block, 'x', grids.chars, grids.hex, [&](std::int32_t) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(block->Data, before.Data);
    EXPECT_EQ(static_cast<const TextGrid&>(grids.chars), charsBefore);
    EXPECT_EQ(static_cast<const TextGrid&>(grids.hex), hexBefore);
    EXPECT_EQ(CursorOf(grids.chars), Place(0, 1));
    EXPECT_EQ(CursorOf(grids.hex), Place(5, 3));
}

} // namespace
} // namespace zembrit
