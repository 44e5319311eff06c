// The grid contract of the memory block (memblock/string_grid_concept.h) as a typed
// test suite, run against every implementation: the plain TextGrid and the
// windows' string grids. Whatever the block renders must read back the same
// from each.
//
// A test program includes this header once, gives GridTraits<Grid> for its
// grid (Make, Read, Visible; TextGrid's are here) and instantiates the suite:
//   using Implementations = ::testing::Types<TextGrid, MyGrid>;
//   INSTANTIATE_TYPED_TEST_SUITE_P(Name, GridContract, Implementations);
// The shapes are the windows': a hex grid of 17 columns with a label column,
// a character grid of 16 without one, both with a header row.
#pragma once

#include "memblock/mem_block.h"
#include "memblock/string_grid_concept.h"
#include "platform/exception.h"
#include "window/text_grid.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>

namespace zembrit::grid_contract {

using namespace std::string_view_literals;

// How a test makes, reads and inspects a grid of one implementation.
template <typename Grid> struct GridTraits;

template <> struct GridTraits<TextGrid> {
    static std::unique_ptr<TextGrid> Make(int cols) { return std::make_unique<TextGrid>(cols, 2); }
    static std::string Read(const TextGrid& grid, int col, int row) { return grid.Cell(col, row); }
    static bool Visible(const TextGrid& grid) { return grid.Visible(); }
};

static_assert(StringGrid<TextGrid>);

template <typename Grid> class GridContract : public ::testing::Test {
protected:
    using Traits = GridTraits<Grid>;
    std::unique_ptr<Grid> hex = Traits::Make(17);
    std::unique_ptr<Grid> chars = Traits::Make(16);
};

TYPED_TEST_SUITE_P(GridContract);

TYPED_TEST_P(GridContract, RowCountReadsBackAndColumnsStay) {
    for (int rows : {2, 3, 2127, 66, 2}) {
        this->hex->SetRowCount(rows);
        this->chars->SetRowCount(rows);
        EXPECT_EQ(this->hex->RowCount(), rows);
        EXPECT_EQ(this->chars->RowCount(), rows);
        EXPECT_EQ(this->hex->ColCount(), 17);
        EXPECT_EQ(this->chars->ColCount(), 16);
    }
}

TYPED_TEST_P(GridContract, ColumnZeroTakesItsWidth) {
    this->hex->SetColWidth(0, 48);
    EXPECT_EQ(this->hex->ColWidth(0), 48);
}

// Every byte value, alone and inside longer texts; the grid keeps its own copy.
TYPED_TEST_P(GridContract, CellsKeepEightBitTextsAsGiven) {
    using Traits = typename TestFixture::Traits;
    auto& grid = *this->chars;
    grid.SetRowCount(17);
    for (int code = 0; code < 256; ++code) {
        std::string text(1, static_cast<char>(code));
        grid.SetCell(code % 16, code / 16 + 1, text);
        text[0] = 'x'; // the caller's buffer changes afterwards
    }
    for (int code = 0; code < 256; ++code) {
        EXPECT_EQ(Traits::Read(grid, code % 16, code / 16 + 1),
                  std::string(1, static_cast<char>(code)))
            << "code " << code;
    }
    const std::string_view texts[] = {
        "**"sv,     "4A"sv, "FF"sv,   "+10"sv,      "-1"sv,
        "000400"sv, ""sv,   "A\0B"sv, "\x80\x9C"sv, "0123456789ABCDEF"sv};
    for (const std::string_view text : texts) {
        this->hex->SetCell(1, 1, text);
        this->hex->SetCell(0, 1, text);
        this->hex->SetCell(5, 0, text);
        EXPECT_EQ(Traits::Read(*this->hex, 1, 1), text);
        EXPECT_EQ(Traits::Read(*this->hex, 0, 1), text);
        EXPECT_EQ(Traits::Read(*this->hex, 5, 0), text);
    }
}

TYPED_TEST_P(GridContract, ResizingKeepsTheCellsThatRemainAndNewCellsAreEmpty) {
    using Traits = typename TestFixture::Traits;
    auto& grid = *this->hex;
    grid.SetRowCount(4);
    grid.SetCell(16, 3, "7F");
    grid.SetCell(0, 1, "000010");
    grid.SetRowCount(10);
    EXPECT_EQ(Traits::Read(grid, 16, 3), "7F");
    EXPECT_EQ(Traits::Read(grid, 16, 9), "");
    grid.SetRowCount(2);
    EXPECT_EQ(Traits::Read(grid, 0, 1), "000010");
    grid.SetRowCount(4);
    EXPECT_EQ(Traits::Read(grid, 16, 3), "") << "a row that went and came back is empty";
}

TYPED_TEST_P(GridContract, CellsWrittenWhileHiddenReadBackWhenShown) {
    using Traits = typename TestFixture::Traits;
    auto& grid = *this->hex;
    grid.Show();
    EXPECT_TRUE(Traits::Visible(grid));
    grid.Hide();
    EXPECT_FALSE(Traits::Visible(grid));
    grid.SetRowCount(3);
    grid.SetCell(3, 2, "AB");
    EXPECT_EQ(Traits::Read(grid, 3, 2), "AB");
    grid.Show();
    EXPECT_TRUE(Traits::Visible(grid));
    EXPECT_EQ(Traits::Read(grid, 3, 2), "AB");
    grid.SetCell(3, 2, "CD"); // and while shown
    EXPECT_EQ(Traits::Read(grid, 3, 2), "CD");
}

TYPED_TEST_P(GridContract, CellsOutsideTheGridAreRefused) {
    using Traits = typename TestFixture::Traits;
    auto& grid = *this->hex;
    EXPECT_THROW(grid.SetCell(17, 1, "00"), Exception);
    EXPECT_THROW(grid.SetCell(1, 2, "00"), Exception);
    EXPECT_THROW(grid.SetCell(-1, 0, "00"), Exception);
    EXPECT_THROW(grid.SetCell(0, -1, "00"), Exception);
    EXPECT_THROW(grid.SetColWidth(17, 10), Exception);
    EXPECT_EQ(Traits::Read(grid, 16, 1), "") << "a refused write changes nothing";
}

// The block's whole rendering, with control bytes, 0xFF and "**" cells, an
// odd address and a partial last row: both implementations hold the same
// texts in every cell, and both end up shown.
TYPED_TEST_P(GridContract, TheBlocksRenderingReadsBackTheSame) {
    using Traits = typename TestFixture::Traits;
    auto block = TMemBlock::Create();
    block->SwapBytes = true;
    block->Address = 0x0401;
    block->Length = 1000;
    for (std::size_t i = 0; i < block->Data.size(); ++i) {
        block->Data[i] = static_cast<std::uint8_t>(i * 37);
    }
    TextGrid hexReference(17, 2);
    TextGrid charReference(16, 2);
    block->ShowInGrids(hexReference, charReference);

    block->ShowInGrids(*this->hex, *this->chars);

    EXPECT_TRUE(Traits::Visible(*this->hex));
    EXPECT_TRUE(Traits::Visible(*this->chars));
    ASSERT_EQ(this->hex->RowCount(), hexReference.RowCount());
    ASSERT_EQ(this->chars->RowCount(), charReference.RowCount());
    EXPECT_EQ(this->hex->ColWidth(0), hexReference.ColWidth(0));
    int differing = 0;
    for (int row = 0; row < hexReference.RowCount(); ++row) {
        for (int col = 0; col < 17; ++col) {
            if (Traits::Read(*this->hex, col, row) != hexReference.Cell(col, row)) {
                ++differing;
            }
            if (col < 16 && Traits::Read(*this->chars, col, row) != charReference.Cell(col, row)) {
                ++differing;
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

REGISTER_TYPED_TEST_SUITE_P(GridContract, RowCountReadsBackAndColumnsStay, ColumnZeroTakesItsWidth,
                            CellsKeepEightBitTextsAsGiven,
                            ResizingKeepsTheCellsThatRemainAndNewCellsAreEmpty,
                            CellsWrittenWhileHiddenReadBackWhenShown, CellsOutsideTheGridAreRefused,
                            TheBlocksRenderingReadsBackTheSame);

} // namespace zembrit::grid_contract
