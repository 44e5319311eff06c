// The memory block's largest rendering into two hidden Win32 grids allocates
// nothing per cell: the cells live in fixed slots, and a fill of the same
// shape again allocates nothing at all.
#include "memblock/mem_block.h"
#include "tests/win32/grid/grid_window.h"
#include "tests/win32/grid/new_count.h"
#include "window/text_grid.h"

#include <gtest/gtest.h>

namespace zembrit::win32::test {
namespace {

TEST(Win32GridFill, TheLargestRenderingAllocatesNothingPerCell) {
    auto block = TMemBlock::Create();
    block->SwapBytes = true;
    block->Address = 0x0401;
    block->Length = TMemBlock::DataSize;
    for (std::size_t i = 0; i < block->Data.size(); ++i) {
        block->Data[i] = static_cast<std::uint8_t>(i * 7 + 0x5A);
    }
    TGridWindow window;
    TStringGrid& hex = window.Grid();
    hex.SetColCount(17);
    TStringGrid chars(window.Window(), 101, 0, 0, 193, 273);
    chars.SetColCount(16);
    chars.SetFixedCols(0);

    std::size_t firstFill = 0;
    {
        TNewCounter counter;
        block->ShowInGrids(hex, chars);
        firstFill = counter.Count();
    }
    const int rows = hex.RowCount();
    ASSERT_GT(rows, 2000);
    EXPECT_LT(firstFill, static_cast<std::size_t>(rows) / 100)
        << "a few allocations for the cell slots, none per row or cell";
    TextGrid hexReference(17, 2);
    TextGrid charReference(16, 2);
    block->ShowInGrids(hexReference, charReference);
    EXPECT_EQ(hex.Cell(0, rows - 1), hexReference.Cell(0, rows - 1))
        << "the fill reached the last row";

    TNewCounter counter;
    block->ShowInGrids(hex, chars);
    EXPECT_EQ(counter.Count(), 0u) << "a refill of the same shape";
}

} // namespace
} // namespace zembrit::win32::test
