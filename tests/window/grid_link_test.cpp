// The linking of the two grids' cursors, as both windows' select-cell
// handlers apply it.
#include "tests/memblock/block_helpers.h"
#include "tests/window/linked_grids.h"
#include "window/grid_link.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

namespace zembrit {
namespace {

using test::LinkedGrids;
using test::MakeBlock;

using Place = std::pair<int, int>; // column, row

Place CursorOf(const test::CursorTextGrid& grid) {
    return {grid.Col(), grid.Row()};
}

// Grids holding a block of 64 bytes at an odd address: the first view
// position has no byte, so cell (1, 1) of the hex grid and (0, 1) of the
// character grid show "**".
class GridLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        block->ShowInGrids(grids.hex, grids.chars);
        ASSERT_EQ(grids.hex.Cell(1, 1), NoByteText);
        ASSERT_EQ(grids.chars.Cell(0, 1), NoByteText);
        grids.hex.Place(3, 2);
        grids.chars.Place(2, 2);
    }

    std::unique_ptr<TMemBlock> block = MakeBlock(0x1001, 64);
    LinkedGrids grids;
};

TEST_F(GridLinkTest, AMoveInOneGridTakesTheOtherGridsCursorToTheSameByte) {
    struct Case {
        const char* name;
        bool inHexGrid;
        Place target;
        Place hex;   // the hex grid's cursor afterwards
        Place chars; // the character grid's cursor afterwards
    };
    const Case cases[] = {
        {"hex (5, 3)", true, {5, 3}, {5, 3}, {4, 3}},
        {"hex, last column", true, {16, 2}, {16, 2}, {15, 2}},
        {"character (0, 2)", false, {0, 2}, {1, 2}, {0, 2}},
        {"character (15, 3)", false, {15, 3}, {16, 3}, {15, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        (c.inHexGrid ? grids.hex : grids.chars).Click(c.target.first, c.target.second);
        EXPECT_EQ(CursorOf(grids.hex), c.hex);
        EXPECT_EQ(CursorOf(grids.chars), c.chars);
        EXPECT_TRUE(grids.syncEnabled);
    }
}

TEST_F(GridLinkTest, AMoveToACellWithoutAByteIsRefusedAndNoCursorMoves) {
    grids.hex.Place(3, 2);
    grids.chars.Place(2, 2);
    EXPECT_FALSE(SelectHexCell(grids.hex, grids.chars, 1, 1, grids.syncEnabled));
    EXPECT_FALSE(SelectCharCell(grids.chars, grids.hex, 0, 1, grids.syncEnabled));
    grids.hex.Click(1, 1);
    grids.chars.Click(0, 1);
    EXPECT_EQ(CursorOf(grids.hex), Place(3, 2));
    EXPECT_EQ(CursorOf(grids.chars), Place(2, 2));
    EXPECT_TRUE(grids.syncEnabled);
}

// The other grid refuses the column step (its cell in the old row shows
// "**"); the row step still runs, and the cursors then stand in different
// columns. The same for a move that starts in either grid.
TEST_F(GridLinkTest, ARefusedStepInTheOtherGridIsSkippedAndTheNextOneRuns) {
    grids.hex.Place(4, 1);
    grids.chars.Place(3, 1);
    grids.hex.Click(1, 2);
    EXPECT_EQ(CursorOf(grids.hex), Place(1, 2));
    EXPECT_EQ(CursorOf(grids.chars), Place(3, 2));

    grids.hex.Place(4, 1);
    grids.chars.Place(3, 1);
    grids.chars.Click(0, 2);
    EXPECT_EQ(CursorOf(grids.chars), Place(0, 2));
    EXPECT_EQ(CursorOf(grids.hex), Place(4, 2));
}

// While the flag is off, a handler only makes its "**" test: this is how the
// other grid's handler answers the moves that the first one makes.
TEST_F(GridLinkTest, WithTheFlagOffOnlyTheTestIsMade) {
    grids.syncEnabled = false;
    EXPECT_TRUE(SelectHexCell(grids.hex, grids.chars, 7, 3, grids.syncEnabled));
    EXPECT_FALSE(SelectHexCell(grids.hex, grids.chars, 1, 1, grids.syncEnabled));
    EXPECT_EQ(CursorOf(grids.chars), Place(2, 2));
    EXPECT_FALSE(grids.syncEnabled);
}

TEST_F(GridLinkTest, TheFlagIsOffWhileTheOtherGridMovesAndOnAgainAfterAFailure) {
    bool flagSeen = true;
    grids.chars.OnSelect = [&](int, int) -> bool {
        flagSeen = grids.syncEnabled;
        throw std::runtime_error("select failed");
    };
    EXPECT_THROW(SelectHexCell(grids.hex, grids.chars, 6, 2, grids.syncEnabled),
                 std::runtime_error);
    EXPECT_FALSE(flagSeen);
    EXPECT_TRUE(grids.syncEnabled);
}

} // namespace
} // namespace zembrit
