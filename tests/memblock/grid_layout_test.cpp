// Where the block's bytes stand in the two grids, and back: the grids'
// columns and rows, the byte of each cell of both grids against the byte-swap
// rule's oracle, the cell of each byte, the headers' offsets, the row labels'
// addresses and the index of a remote address.
#include "tests/memblock/block_helpers.h"

#include "memblock/grid_layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace zembrit::test {
namespace {

using L = TGridLayout;

// Checks the arithmetic that ties a byte index of a block to a cell of the hex grid or the
// character grid, in both directions. The static functions are tested with plain numbers, while
// the others are asked of a layout built on a block. Cell lookups depend on the Columns and Rows
// that ShowInGrids stores in the block, so the tests render first and build the layout afterwards.
// The expected indices come from ExpectedIndex, which stands apart from the layout and maps a view
// position to a byte index, negative where there is no byte.
TEST(GridLayoutTest, ColumnsAndRowsOfBothGrids) {
    // The hex grid keeps column 0 for the row labels, so data column 15 is its column 16, while in
    // the character grid it is column 15.
    const struct {
        GridKind grid;
        std::int32_t dataCol;
        std::int32_t col;
        std::int32_t otherCol;
    } cases[] = {
        {GridKind::Hex, 0, 1, 0},
        {GridKind::Hex, 15, 16, 15},
        {GridKind::Chars, 0, 0, 1},
        {GridKind::Chars, 15, 15, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.grid == GridKind::Hex ? "hex " : "chars ") << c.col);
        EXPECT_EQ(L::Column(c.grid, c.dataCol), c.col);
        EXPECT_EQ(L::DataColumn(c.grid, c.col), c.dataCol);
        EXPECT_EQ(L::OtherColumn(c.grid, c.col), c.otherCol);
        // Changing grids shifts the column by one and must leave the row, here 7, alone.
        EXPECT_EQ(L::OtherCell(c.grid, GridCell{c.col, 7}), (GridCell{c.otherCol, 7}));
    }
    EXPECT_EQ(L::GridRow(0), 1);
    EXPECT_EQ(L::DataRow(1), 0);
    // Takes the hex grid's column count, label column included, and is the inverse of HexColumns
    // on the next line.
    EXPECT_EQ(L::BytesPerRow(17), 16);
    EXPECT_EQ(L::HexColumns(16), 17);
    EXPECT_EQ(L::CharColumns(16), 16);
    // The header row, then Length / 16 + 1 data rows.
    EXPECT_EQ(L::RowCount(1024, 16), 66);
    // Even an empty block has one data row below the header: 0 / 16 + 1 + 1 is 2. For 17 bytes it
    // is 1 + 1 + 1, which is 3.
    EXPECT_EQ(L::RowCount(0, 16), 2);
    EXPECT_EQ(L::RowCount(17, 16), 3);
}

struct Shape {
    std::uint16_t address;
    std::uint16_t length;
    // Swapping is the default here, so a shape that names two values is a swapped one.
    bool swapBytes = true;
};

// Even and odd addresses, a length one past a full row, a block that runs over the top of memory,
// an empty block and one without swapping.
const Shape kShapes[] = {{0x0400, 64}, {0x0401, 4}, {0x0400, 17},       {0x0401, 32},
                         {0xFFF0, 32}, {7, 0},      {0x0400, 33, false}};

TEST(GridLayoutTest, EachCellOfBothGridsShowsTheByteOfTheByteSwapRule) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(testing::Message() << "address " << shape.address << " length " << shape.length
                                        << " swap " << shape.swapBytes);
        auto block = MakeBlock(shape.address, shape.length, shape.swapBytes);
        WindowGrids grids;
        // The layout relies on the Columns and Rows set by this call; before a first rendering its
        // lookups find nothing.
        block->ShowInGrids(grids.hex, grids.chars);
        const TGridLayout layout(*block);
        ASSERT_EQ(layout.Columns(), 16);
        ASSERT_EQ(layout.Rows(), shape.length / 16 + 1);
        // Rows and columns run one step beyond the data area on every side, so the header row, the
        // label column and the cells past the last row and column are asked for as well.
        for (int row = 0; row <= layout.Rows() + 1; ++row) {
            for (int dataCol = -1; dataCol <= 16; ++dataCol) {
                const std::int64_t expected =
                    row < 1 || row > layout.Rows() || dataCol < 0 || dataCol >= 16
                        ? -1
                        : ExpectedIndex(*block, (row - 1) * 16 + dataCol);
                const std::optional<std::int32_t> want =
                    expected < 0 ? std::nullopt
                                 : std::optional<std::int32_t>(static_cast<std::int32_t>(expected));
                // The hex column is one higher for the same data column, so dataCol -1 asks for
                // the label column 0 here and for column -1 in the character grid.
                EXPECT_EQ(layout.IndexAt(GridKind::Hex, dataCol + 1, row), want)
                    << "hex cell " << dataCol + 1 << ", " << row;
                EXPECT_EQ(layout.IndexAt(GridKind::Chars, dataCol, row), want)
                    << "character cell " << dataCol << ", " << row;
                // Cells are read only where a byte is expected, which keeps the positions outside
                // the grid away from Cell.
                if (want) {
                    EXPECT_NE(grids.chars.Cell(dataCol, row), "**");
                }
            }
        }
    }
}

// Builds the reverse table by asking IndexAt for every cell, then requires CellOf to agree with
// it. A byte that no cell shows, such as Data[0] at an odd address, stays empty in the table, and
// CellOf must return nullopt for it.
TEST(GridLayoutTest, TheCellOfEachIndexIsTheCellThatShowsIt) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(testing::Message()
                     << "address " << shape.address << " length " << shape.length);
        auto block = MakeBlock(shape.address, shape.length, shape.swapBytes);
        WindowGrids grids;
        block->ShowInGrids(grids.hex, grids.chars);
        const TGridLayout layout(*block);
        for (GridKind grid : {GridKind::Hex, GridKind::Chars}) {
            std::vector<std::optional<GridCell>> shownAt(shape.length);
            for (int row = 0; row < grids.hex.RowCount(); ++row) {
                for (int col = 0; col < 17; ++col) {
                    if (const auto index = layout.IndexAt(grid, col, row)) {
                        shownAt[static_cast<std::size_t>(*index)] = GridCell{col, row};
                    }
                }
            }
            for (std::int32_t index = 0; index < shape.length; ++index) {
                EXPECT_EQ(layout.CellOf(grid, index), shownAt[static_cast<std::size_t>(index)])
                    << "index " << index;
            }
            // Valid indices run from 0 to Length - 1, so the nearest value on either side has no
            // cell.
            EXPECT_EQ(layout.CellOf(grid, -1), std::nullopt);
            EXPECT_EQ(layout.CellOf(grid, shape.length), std::nullopt);
        }
    }
}

TEST(GridLayoutTest, NoByteHasACellBeforeTheFirstRenderingNorTheFirstAtAnOddAddress) {
    auto unrendered = MakeBlock(0x0400, 16);
    EXPECT_EQ(TGridLayout(*unrendered).CellOf(GridKind::Hex, 0), std::nullopt);
    // Once rendered, this cell would give index 1, since the pair of Data[0] and Data[1] is
    // swapped.
    EXPECT_EQ(TGridLayout(*unrendered).IndexAt(GridKind::Chars, 0, 1), std::nullopt);

    auto odd = MakeBlock(0x0401, 4);
    WindowGrids grids;
    odd->ShowInGrids(grids.hex, grids.chars);
    EXPECT_EQ(TGridLayout(*odd).CellOf(GridKind::Hex, 0), std::nullopt);
    // At an odd address Data[1] stands at view position 2, which is column 3 of the hex grid and
    // column 2 of the character grid.
    EXPECT_EQ(TGridLayout(*odd).CellOf(GridKind::Hex, 1), (GridCell{3, 1}));
    EXPECT_EQ(TGridLayout(*odd).CellOf(GridKind::Chars, 1), (GridCell{2, 1}));
}

TEST(GridLayoutTest, HeadersAndRowLabels) {
    auto even = MakeBlock(0x0400, 64);
    auto odd = MakeBlock(0x0401, 4);
    auto high = MakeBlock(0xFFF0, 32);
    for (auto* block : {even.get(), odd.get(), high.get()}) {
        WindowGrids grids;
        block->ShowInGrids(grids.hex, grids.chars);
    }
    // At an even address the offsets are exchanged within pairs: column 0 gives 1 and column 1
    // gives 0. At an odd address an even column c gives c - 1 and an odd one c + 1, so they run
    // from -1 to 16.
    const std::vector<std::int32_t> evenHeaders{1, 0, 3,  2,  5,  4,  7,  6,
                                                9, 8, 11, 10, 13, 12, 15, 14};
    const std::vector<std::int32_t> oddHeaders{-1, 2,  1, 4,  3,  6,  5,  8,
                                               7,  10, 9, 12, 11, 14, 13, 16};
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(TGridLayout(*even).HeaderOffset(c), evenHeaders[static_cast<std::size_t>(c)]);
        EXPECT_EQ(TGridLayout(*odd).HeaderOffset(c), oddHeaders[static_cast<std::size_t>(c)]);
    }
    EXPECT_EQ(TGridLayout(*even).RowAddress(0), 0x0400u);
    // The argument counts data rows from zero: 0x0400 + 4 * 16 is 0x0440.
    EXPECT_EQ(TGridLayout(*even).RowAddress(4), 0x0440u);
    // Not reduced to 16 bits.
    EXPECT_EQ(TGridLayout(*high).RowAddress(1), 0x10000u);
    EXPECT_EQ(TGridLayout(*high).RowAddress(2), 0x10010u);
}

// The distance from the block's address is taken modulo 0x10000. For address 0x0000 it is 0x0000 -
// 0xFFF0, which wraps to 16; for 0x0010 it is 32, just past the block; for 0xFFEF it is 65535. No
// rendering is needed for this lookup.
TEST(GridLayoutTest, AnAddressIsFoundInTheBlockEvenPastTheTopOfMemory) {
    auto block = MakeBlock(0xFFF0, 32);
    const struct {
        std::uint16_t address;
        std::optional<std::int32_t> index;
    } cases[] = {{0xFFF0, 0},  {0xFFFF, 15},           {0x0000, 16},
                 {0x000F, 31}, {0x0010, std::nullopt}, {0xFFEF, std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(TGridLayout(*block).IndexOfAddress(c.address), c.index)
            << "address " << c.address;
    }
    // In an empty block even its own address has no index, because distance 0 is not below length
    // 0.
    EXPECT_EQ(TGridLayout(*MakeBlock(0x1234, 0)).IndexOfAddress(0x1234), std::nullopt);
}

} // namespace
} // namespace zembrit::test
