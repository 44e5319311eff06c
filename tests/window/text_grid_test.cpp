// The plain in-memory grid.
#include "window/text_grid.h"

#include "memblock/string_grid_concept.h"
#include "remote/errors.h"

#include <gtest/gtest.h>

#include <string>

namespace zembrit {
namespace {

static_assert(StringGrid<TextGrid>);

TEST(TextGridTest, StartsHiddenAndEmpty) {
    const TextGrid grid(3, 2);
    EXPECT_EQ(grid.ColCount(), 3);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_FALSE(grid.Visible());
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            EXPECT_EQ(grid.Cell(col, row), "");
            EXPECT_EQ(grid.ColWidth(col), 0);
        }
    }
}

TEST(TextGridTest, KeepsTextWithZeroBytes) {
    TextGrid grid(2, 2);
    grid.SetCell(1, 1, std::string_view("\0", 1));
    EXPECT_EQ(grid.Cell(1, 1), std::string(1, '\0'));
    grid.SetColWidth(0, 48);
    EXPECT_EQ(grid.ColWidth(0), 48);
    grid.Show();
    EXPECT_TRUE(grid.Visible());
    grid.Hide();
    EXPECT_FALSE(grid.Visible());
}

TEST(TextGridTest, ResizingKeepsTheCellsThatRemain) {
    TextGrid grid(3, 3);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            grid.SetCell(col, row, std::to_string(col) + "," + std::to_string(row));
        }
    }
    grid.SetRowCount(2);
    grid.SetColCount(2);
    grid.SetRowCount(4);
    grid.SetColCount(4);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            SCOPED_TRACE(std::to_string(col) + "," + std::to_string(row));
            const bool kept = col < 2 && row < 2;
            EXPECT_EQ(grid.Cell(col, row),
                      kept ? std::to_string(col) + "," + std::to_string(row) : "");
        }
    }
}

TEST(TextGridTest, RefusesCellsOutsideAndNegativeSizes) {
    TextGrid grid(2, 3);
    const struct { int col, row; } outside[] = {{-1, 0}, {0, -1}, {2, 0}, {0, 3}, {2, 3}};
    for (const auto& c : outside) {
        SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
        EXPECT_THROW(grid.SetCell(c.col, c.row, "x"), ERangeError);
        EXPECT_THROW((void)grid.Cell(c.col, c.row), ERangeError);
    }
    EXPECT_THROW(grid.SetColWidth(2, 10), ERangeError);
    EXPECT_THROW(grid.SetRowCount(-1), ERangeError);
    EXPECT_THROW(grid.SetColCount(-1), ERangeError);
    EXPECT_THROW(TextGrid(-1, 2), ERangeError);
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.ColCount(), 2);
}

} // namespace
} // namespace zembrit
