// Rendering the block into the window's two grids.
#include "memblock/mem_block.h"
#include "tests/memblock/block_helpers.h"
#include "tests/support/case_table.h"
#include "window/text_grid.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <string>
#include <vector>

namespace zembrit {
namespace {

using zembrit::test::PrintTo;

using test::ExpectedIndex;
using test::Hex2;
using test::kCharColumns;
using test::kHexColumns;
using test::MakeBlock;
using test::WindowGrids;

// --- Every cell of a rendering -------------------------------------------------

struct RenderCase {
    const char* name;
    std::uint16_t address;
    std::uint16_t length;
    // Follows from the length as length / 16 + 2, which counts the header row and one row more
    // than the full ones.
    int gridRows; // row count of both grids afterwards
    const char* firstLabel;
    // The label of the last grid row, which can lie beyond the block's last byte.
    const char* lastLabel;
};

class RenderTest : public ::testing::TestWithParam<RenderCase> {};

// Goes through every data cell of both grids and compares it with the index that ExpectedIndex
// gives for its view position. Counting the cells with a byte then shows that the block appears as
// a whole, which single cell checks would not prove.
TEST_P(RenderTest, EveryCellShowsTheByteOfItsViewPosition) {
    const auto& c = GetParam();
    auto block = MakeBlock(c.address, c.length);
    WindowGrids grids;
    block->ShowInGrids(grids.hex, grids.chars);

    // Asserted before the loops below, which read cells up to this row count.
    ASSERT_EQ(grids.hex.RowCount(), c.gridRows);
    ASSERT_EQ(grids.chars.RowCount(), c.gridRows);
    EXPECT_EQ(grids.hex.ColCount(), kHexColumns) << "the column counts are the grids' own";
    EXPECT_EQ(grids.chars.ColCount(), kCharColumns);
    EXPECT_EQ(block->Columns, 16);
    // Rows counts the data rows alone, so it is one less than the grid's row count.
    EXPECT_EQ(block->Rows, c.gridRows - 1);
    EXPECT_EQ(grids.hex.ColWidth(0), 48);
    EXPECT_EQ(grids.hex.ColWidth(1), 0) << "only column 0 gets a width";
    EXPECT_TRUE(grids.hex.Visible());
    EXPECT_TRUE(grids.chars.Visible());
    EXPECT_EQ(grids.hex.Cell(0, 0), "") << "the top-left cell is never written";
    EXPECT_EQ(grids.hex.Cell(0, 1), c.firstLabel);
    EXPECT_EQ(grids.hex.Cell(0, c.gridRows - 1), c.lastLabel);

    int shown = 0;
    for (int row = 1; row < c.gridRows; ++row) {
        for (int col = 0; col < 16; ++col) {
            // The view position counts data cells from row 1, column 0, row after row: row 3,
            // column 2 is 2 * 16 + 2 = 34.
            const std::int64_t d = std::int64_t{row - 1} * 16 + col;
            const std::int64_t i = ExpectedIndex(*block, d);
            const std::string& hexCell = grids.hex.Cell(col + 1, row);
            const std::string& charCell = grids.chars.Cell(col, row);
            if (i < 0) {
                // A position without a byte must be marked in both grids, so one wrong cell is
                // enough to report it.
                if (hexCell != "**" || charCell != "**") {
                    ADD_FAILURE() << "view position " << d << " has no byte but shows " << hexCell
                                  << " / " << charCell;
                }
                continue;
            }
            // For address 0x0401 and length 4, positions 1, 2 and 4 show Data[2], Data[1] and
            // Data[3], so the count ends at 3.
            ++shown;
            const std::uint8_t byte = block->Data[static_cast<std::size_t>(i)];
            if (hexCell != Hex2(byte) || charCell != std::string(1, static_cast<char>(byte))) {
                ADD_FAILURE() << "view position " << d << " should show Data[" << i
                              << "] = " << Hex2(byte) << " but shows " << hexCell;
            }
        }
    }
    // Every byte is shown once, except Data[0] of an odd address (its place
    // would be view position -1).
    EXPECT_EQ(shown, c.length - (c.length > 0 && c.address % 2 == 1 ? 1 : 0));
}

// The last label is the address plus 16 for each earlier data row. For 34001 bytes, 34001 / 16 is
// 2125, which gives 2127 grid rows and the last label 2125 * 16 = 0x84D0; from 0xFFFF the same
// distance reaches 0x184CF. The labels carry on past 0xFFFF instead of wrapping.
INSTANTIATE_TEST_SUITE_P(
    Lengths, RenderTest,
    ::testing::Values(RenderCase{"EvenEmpty", 0x0400, 0, 2, "000400", "000400"},
                      RenderCase{"OddEmpty", 0x0401, 0, 2, "000401", "000401"},
                      RenderCase{"EvenOneByte", 0x0400, 1, 2, "000400", "000400"},
                      RenderCase{"OddOneByte", 0x0401, 1, 2, "000401", "000401"},
                      RenderCase{"OddFour", 0x0401, 4, 2, "000401", "000401"},
                      RenderCase{"EvenSeventeen", 0x0400, 17, 3, "000400", "000410"},
                      RenderCase{"OddSeventeen", 0x0401, 17, 3, "000401", "000411"},
                      RenderCase{"EvenThirtyTwo", 0x0400, 32, 4, "000400", "000420"},
                      RenderCase{"OddThirtyTwo", 0x0401, 32, 4, "000401", "000421"},
                      RenderCase{"LabelsPast16Bits", 0xFFF0, 32, 4, "00FFF0", "010010"},
                      RenderCase{"EvenKilobyte", 0x0400, 1024, 66, "000400", "000800"},
                      RenderCase{"OddKilobyte", 0x0401, 1024, 66, "000401", "000801"},
                      RenderCase{"EvenFullBlock", 0x0000, 34001, 2127, "000000", "0084D0"},
                      RenderCase{"OddFullBlockAtTop", 0xFFFF, 34001, 2127, "00FFFF", "0184CF"}),
    zembrit::test::CaseName{});

// --- Rows spelled out ---------------------------------------------------------

// Which Data index each of the 16 cells of one grid row shows; -1 for "**".
struct RowCase {
    const char* name;
    std::uint16_t address;
    std::uint16_t length;
    // The grid's own row number, with the header as row 0, so the first data row is 1.
    int row;
    std::vector<int> indices;
};

class RowTest : public ::testing::TestWithParam<RowCase> {};

// Compares one row with indices written out by hand, so it does not depend on ExpectedIndex as
// RenderTest does.
TEST_P(RowTest, ShowsThePairsSwapped) {
    const auto& c = GetParam();
    auto block = MakeBlock(c.address, c.length);
    WindowGrids grids;
    block->ShowInGrids(grids.hex, grids.chars);
    // Guards the subscripts in the loop against a table row of the wrong length.
    ASSERT_EQ(c.indices.size(), 16u);
    for (int col = 0; col < 16; ++col) {
        SCOPED_TRACE(col);
        const int i = c.indices[static_cast<std::size_t>(col)];
        // The 0 is a filler that keeps a negative index away from Data; neither comparison below
        // uses it.
        const std::uint8_t byte = i < 0 ? 0 : block->Data[static_cast<std::size_t>(i)];
        EXPECT_EQ(grids.hex.Cell(col + 1, c.row), i < 0 ? "**" : Hex2(byte));
        EXPECT_EQ(grids.chars.Cell(col, c.row),
                  i < 0 ? "**" : std::string(1, static_cast<char>(byte)));
    }
}

// The parentheses matter: this is 16 elements of -1, where braces would give the two elements 16
// and -1.
const std::vector<int> kNone(16, -1);

// EvenRowPastTheBlock starts at position 64 * 16 = 1024, already past the last byte. With an odd
// address that extra row is needed: Data[1023] stands at position 1024, the first cell of row 65.
// In OddFour, position 3 would show index 4, which the block lacks, while position 4 still shows
// Data[3].
INSTANTIATE_TEST_SUITE_P(
    Rows, RowTest,
    ::testing::Values(
        RowCase{"EvenFirstRow",
                0x0400,
                1024,
                1,
                {1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14}},
        RowCase{"EvenRowPastTheBlock", 0x0400, 1024, 65, kNone},
        RowCase{
            "OddFour", 0x0401, 4, 1, {-1, 2, 1, -1, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        RowCase{"EvenSeventeenLastRow",
                0x0400,
                17,
                2,
                {-1, 16, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        RowCase{"OddThirtyTwoLastRow",
                0x0401,
                32,
                3,
                {31, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        RowCase{"OddKilobyteLastRow",
                0x0401,
                1024,
                65,
                {1023, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        RowCase{"EmptyBlock", 0x0400, 0, 1, kNone}),
    zembrit::test::CaseName{});

// --- Headers -------------------------------------------------------------------

TEST(HeaderTest, OffsetsFromTheRowLabelForEvenAndOddAddresses) {
    // Offsets are hexadecimal, so "+10" means 16. A character cell holds just the first digit
    // after the sign, which is why both "-1" and "+10" appear there as "1".
    const struct {
        std::uint16_t address;
        std::vector<std::string> hex;
        std::string chars;
    } cases[] = {
        {0x0400,
         {"+1", "+0", "+3", "+2", "+5", "+4", "+7", "+6", "+9", "+8", "+B", "+A", "+D", "+C", "+F",
          "+E"},
         "1032547698BADCFE"},
        {0x0401,
         {"-1", "+2", "+1", "+4", "+3", "+6", "+5", "+8", "+7", "+A", "+9", "+C", "+B", "+E", "+D",
          "+10"},
         "121436587A9CBED1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // The headers do not depend on the length, not even an empty block.
        for (std::uint16_t length : {0, 4, 1024}) {
            SCOPED_TRACE(length);
            auto block = MakeBlock(c.address, length);
            WindowGrids grids;
            block->ShowInGrids(grids.hex, grids.chars);
            for (int col = 0; col < 16; ++col) {
                SCOPED_TRACE(col);
                EXPECT_EQ(grids.hex.Cell(col + 1, 0), c.hex[static_cast<std::size_t>(col)]);
                EXPECT_EQ(grids.chars.Cell(col, 0),
                          std::string(1, c.chars[static_cast<std::size_t>(col)]));
            }
        }
    }
}

// --- A new rendering replaces the last one -------------------------------------

TEST(RerenderTest, ShrinksTheGridsAndRewritesEveryCell) {
    // Starts with 66 rows, so the second rendering has to remove rows as well as rewrite the ones
    // that stay.
    auto block = MakeBlock(0x0400, 1024);
    WindowGrids grids;
    block->ShowInGrids(grids.hex, grids.chars);
    ASSERT_EQ(grids.hex.RowCount(), 66);

    // Address and Length are changed directly, without a fetch; Data keeps its bytes, and the next
    // rendering works from the new values.
    block->Address = 0x0401;
    block->Length = 4;
    block->ShowInGrids(grids.hex, grids.chars);
    EXPECT_EQ(grids.hex.RowCount(), 2);
    EXPECT_EQ(grids.chars.RowCount(), 2);
    EXPECT_EQ(block->Rows, 1);
    // This cell showed Data[1] before. At the odd address, position 0 has no byte, so the old text
    // must give way to the marker.
    EXPECT_EQ(grids.hex.Cell(1, 1), "**");
    EXPECT_EQ(grids.hex.Cell(2, 1), Hex2(block->Data[2]));
    EXPECT_EQ(grids.hex.Cell(1, 0), "-1");
    EXPECT_EQ(grids.hex.Cell(0, 1), "000401");
}

// --- The order of the grid calls -----------------------------------------------

// A TextGrid that logs every change, named "H" or "C", into a shared log.
class RecordingGrid {
public:
    // Keeps a reference to the caller's log, which must outlive the grid. The wrapped grid starts
    // with two rows.
    RecordingGrid(const char* name, int colCount, std::vector<std::string>& log)
        : name_(name), grid_(colCount, 2), log_(log) {}
    // Reading the counts is not logged, so the expected log does not depend on how often a
    // rendering asks for them.
    int ColCount() const { return grid_.ColCount(); }
    int RowCount() const { return grid_.RowCount(); }
    void SetRowCount(int count) {
        // Each change is logged and then passed on, so the wrapped grid really has the row count
        // that later calls rely on.
        Log("rows " + std::to_string(count));
        grid_.SetRowCount(count);
    }
    void SetColWidth(int col, int width) {
        Log("width " + std::to_string(col) + " " + std::to_string(width));
        grid_.SetColWidth(col, width);
    }
    void SetCell(int col, int row, std::string_view text) {
        Log("cell " + std::to_string(col) + "," + std::to_string(row) + " " + std::string(text));
        grid_.SetCell(col, row, text);
    }
    // Showing and hiding are just logged; the wrapped grid's own visibility does not change.
    void Hide() { Log("hide"); }
    void Show() { Log("show"); }

private:
    void Log(const std::string& what) { log_.push_back(std::string(name_) + " " + what); }
    const char* name_;
    TextGrid grid_;
    // Both grids write to one log, which is what makes the order between their calls visible.
    std::vector<std::string>& log_;
};

// Stops the build here if this class no longer meets the concept, instead of at the rendering call
// further down.
static_assert(StringGrid<RecordingGrid>);

TEST(CallOrderTest, HidesFirstFillsRowByRowAndShowsLast) {
    // Two bytes a row; the odd address shows Data[0] nowhere, and Data[3]
    // lies past the block.
    auto block = TMemBlock::Create();
    block->SwapBytes = true;
    block->Address = 0x0401;
    // With two bytes a row, 3 bytes take 3 / 2 + 1 = 2 data rows and, with the header, 3 grid
    // rows.
    block->Length = 3;
    block->Data[0] = 'A';
    block->Data[1] = 'B';
    block->Data[2] = 'C';
    block->Data[3] = 'D';
    std::vector<std::string> log;
    // Three hex columns are the label column and two byte columns, matching the two columns of the
    // character grid.
    RecordingGrid hex("H", 3, log);
    RecordingGrid chars("C", 2, log);
    block->ShowInGrids(hex, chars);

    // The headers are written while row 1 is being filled, each after the two cells of its column,
    // and not again for row 2. The second label is 0x0401 + 2 = 0x0403, as a row here holds two
    // bytes.
    const std::vector<std::string> expected = {
        "H hide",
        "C hide",
        "H width 0 48",
        "H rows 3",
        "C rows 3",
        // Row 1: view positions 0 and 1, then the headers, then the label.
        "H cell 1,1 **",
        "C cell 0,1 **",
        "H cell 1,0 -1",
        "C cell 0,0 1",
        "H cell 2,1 43",
        "C cell 1,1 C",
        "H cell 2,0 +2",
        "C cell 1,0 2",
        "H cell 0,1 000401",
        // Row 2: view positions 2 and 3.
        "H cell 1,2 42",
        "C cell 0,2 B",
        "H cell 2,2 **",
        "C cell 1,2 **",
        "H cell 0,2 000403",
        "H show",
        "C show",
    };
    // Compares the complete sequence, so an additional, repeated or moved call fails the test as
    // well.
    EXPECT_EQ(log, expected);
    EXPECT_EQ(block->Columns, 2);
    EXPECT_EQ(block->Rows, 2);
}

// --- Grids that cannot hold a rendering ----------------------------------------

// The caller's contract is broken: the block says so and changes nothing.
TEST(UnfitGridTest, IsRefusedLoudlyWithGridsAndBlockUntouched) {
    // Two kinds of misfit. A hex grid with 0 or 1 columns has no room for bytes beside the labels,
    // whatever the character grid offers. In the other cases the character grid has fewer columns
    // than the hex grid has byte columns: 15 against 16, 1 against 2, and 0 against 1.
    const struct {
        int hexColumns;
        int charColumns;
    } cases[] = {{0, 0}, {1, 0}, {1, 16}, {17, 15}, {3, 1}, {2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hexColumns) + " / " + std::to_string(c.charColumns));
        auto block = MakeBlock(0x0400, 100);
        WindowGrids window;
        // A rendering that fits comes first, so the block holds 16 columns and 100 / 16 + 1 = 7
        // rows, values that a refused call could visibly disturb.
        block->ShowInGrids(window.hex, window.chars);
        const auto columns = block->Columns;
        const auto rows = block->Rows;

        TextGrid hex(c.hexColumns, 2);
        TextGrid chars(c.charColumns, 2);
        // Whole copies, so the comparisons after the refused call cover the grids as a whole and
        // not just chosen cells. The grids must be checked before the first change is made to
        // either.
        const TextGrid hexBefore = hex;
        const TextGrid charsBefore = chars;
        EXPECT_THROW(block->ShowInGrids(hex, chars), std::logic_error);
        EXPECT_EQ(hex, hexBefore);
        EXPECT_EQ(chars, charsBefore);
        EXPECT_EQ(block->Columns, columns);
        EXPECT_EQ(block->Rows, rows);
    }
}

// One byte column needs two hex columns and one character column. Each byte then has its own row,
// which gives 3 / 1 + 1 = 4 data rows and 5 grid rows.
TEST(UnfitGridTest, TheSmallestFitHasOneByteARow) {
    auto block = MakeBlock(0x0400, 3);
    TextGrid hex(2, 2);
    TextGrid chars(1, 2);
    block->ShowInGrids(hex, chars);
    EXPECT_EQ(block->Columns, 1);
    ASSERT_EQ(hex.RowCount(), 5);
    // Positions 0 to 3 show Data[1], Data[0], "**" (index 3), Data[2].
    const int indices[] = {1, 0, -1, 2};
    for (int row = 1; row <= 4; ++row) {
        const int i = indices[row - 1];
        EXPECT_EQ(hex.Cell(1, row), i < 0 ? "**" : Hex2(block->Data[static_cast<std::size_t>(i)]));
    }
    // Each row advances the label by one, so the fourth data row has 0x0400 + 3.
    EXPECT_EQ(hex.Cell(0, 4), "000403");
    EXPECT_EQ(hex.Cell(1, 0), "+1");
}

// --- Byte swapping off -----------------------------------------------------------

TEST(SwapOffTest, StraightViewAndHexCellsOfBytesKeepTheirText) {
    // With swapping off the view position is the index, even at an odd address, so all 20 bytes
    // are shown, Data[0] included. The rendering fills the character cells but leaves the hex
    // cells of bytes as they were.
    auto block = MakeBlock(0x0401, 20, false);
    WindowGrids grids;
    // The 20 bytes need 20 / 16 + 2 = 3 rows, so the grid already has its final size and the
    // rendering neither adds nor removes rows.
    grids.hex.SetRowCount(3);
    for (int row = 1; row < 3; ++row) {
        for (int col = 1; col < kHexColumns; ++col) {
            // A text that no rendering writes, so a cell that still holds it was left alone.
            grids.hex.SetCell(col, row, "xx");
        }
    }
    block->ShowInGrids(grids.hex, grids.chars);
    ASSERT_EQ(grids.hex.RowCount(), 3);
    // The 32 positions fill both data rows, 20 with a byte and 12 behind the block.
    for (int d = 0; d < 32; ++d) {
        SCOPED_TRACE(d);
        const int row = d / 16 + 1;
        const int col = d % 16;
        if (d < 20) {
            EXPECT_EQ(grids.hex.Cell(col + 1, row), "xx");
            EXPECT_EQ(grids.chars.Cell(col, row),
                      std::string(1, static_cast<char>(block->Data[static_cast<std::size_t>(d)])));
        } else {
            // Positions behind the block are marked in the hex grid too, so here the earlier text
            // does get replaced.
            EXPECT_EQ(grids.hex.Cell(col + 1, row), "**");
            EXPECT_EQ(grids.chars.Cell(col, row), "**");
        }
    }
    // The headers are written with swapping off as well, in plain order from +0 to +F.
    EXPECT_EQ(grids.hex.Cell(1, 0), "+0");
    EXPECT_EQ(grids.hex.Cell(16, 0), "+F");
    EXPECT_EQ(grids.chars.Cell(15, 0), "F");
}

} // namespace
} // namespace zembrit
