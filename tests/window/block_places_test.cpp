// The index of a remote address, and the hex grid cell of an index: the
// reverse of CellDataIndex for every byte that a rendering shows.
#include "tests/memblock/block_helpers.h"
#include "window/block_places.h"

#include <gtest/gtest.h>

namespace zembrit::test {
namespace {

TEST(BlockPlacesTest, TheCellOfEachIndexIsTheCellThatShowsIt) {
    const struct {
        std::uint16_t address;
        std::uint16_t length;
    } blocks[] = {{0x0400, 64}, {0x0401, 4}, {0x0400, 17}, {0x0401, 32}, {0xFFF0, 32}, {7, 0}};
    for (const auto& b : blocks) {
        SCOPED_TRACE(testing::Message() << "address " << b.address << " length " << b.length);
        auto block = MakeBlock(b.address, b.length);
        WindowGrids grids;
        block->ShowInGrids(grids.hex, grids.chars);
        std::vector<std::optional<GridCell>> shownAt(b.length);
        for (int row = 1; row <= block->Rows; ++row) {
            for (int col = 1; col <= block->Columns; ++col) {
                const std::int32_t index = block->CellDataIndex(col - 1, row);
                if (index >= 0) {
                    shownAt[static_cast<std::size_t>(index)] = GridCell{col, row};
                }
            }
        }
        for (std::int32_t index = 0; index < b.length; ++index) {
            EXPECT_EQ(HexCellOfIndex(*block, index), shownAt[static_cast<std::size_t>(index)])
                << "index " << index;
        }
        EXPECT_EQ(HexCellOfIndex(*block, -1), std::nullopt);
        EXPECT_EQ(HexCellOfIndex(*block, b.length), std::nullopt);
    }
}

TEST(BlockPlacesTest, TheFirstByteAtAnOddAddressHasNoCell) {
    auto block = MakeBlock(0x0401, 4);
    WindowGrids grids;
    block->ShowInGrids(grids.hex, grids.chars);
    EXPECT_EQ(HexCellOfIndex(*block, 0), std::nullopt);
    EXPECT_EQ(HexCellOfIndex(*block, 1), (GridCell{3, 1}));
}

TEST(BlockPlacesTest, NoCellBeforeTheFirstRendering) {
    auto block = MakeBlock(0x0400, 16);
    EXPECT_EQ(HexCellOfIndex(*block, 0), std::nullopt);
}

TEST(BlockPlacesTest, AnAddressIsFoundInTheBlockEvenPastTheTopOfMemory) {
    auto block = MakeBlock(0xFFF0, 32);
    const struct {
        std::uint16_t address;
        std::optional<std::int32_t> index;
    } cases[] = {{0xFFF0, 0},  {0xFFFF, 15},           {0x0000, 16},
                 {0x000F, 31}, {0x0010, std::nullopt}, {0xFFEF, std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(IndexOfAddress(*block, c.address), c.index) << "address " << c.address;
    }
    EXPECT_EQ(IndexOfAddress(*MakeBlock(0x1234, 0), 0x1234), std::nullopt);
}

} // namespace
} // namespace zembrit::test
