#include "window/grid_cells.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zembrit {
namespace {

// Texts up to seven bytes live in their slot; longer ones are kept aside.
TEST(GridCellsTest, ShortTextsStayInTheirSlotsLongerOnesAreKeptAside) {
    struct Case {
        std::string_view text;
        std::size_t aside;
    };
    const Case cases[] = {
        {"", 0},
        {"A", 0},
        {"3F", 0},
        {"000010", 0},
        {"1234567", 0},
        {"12345678", 1},
        {std::string_view("a\0b", 3), 0},
        {"a longer text than a slot", 1},
    };
    for (const Case& c : cases) {
        TGridCells cells;
        cells.Resize(3, 2);
        cells.Set(1, 1, c.text);
        EXPECT_EQ(cells.View(1, 1), c.text) << c.text;
        EXPECT_EQ(cells.AsideCount(), c.aside) << c.text;
        EXPECT_EQ(cells.View(0, 0), "");
    }
}

TEST(GridCellsTest, AShortTextOverALongOneReleasesTheKeptAsideText) {
    TGridCells cells;
    cells.Resize(2, 2);
    cells.Set(0, 1, "eight...");
    cells.Set(0, 1, "AB");
    EXPECT_EQ(cells.View(0, 1), "AB");
    EXPECT_EQ(cells.AsideCount(), 0u);
    cells.Set(0, 1, "nine.....");
    cells.Set(0, 1, "ten.......");
    EXPECT_EQ(cells.View(0, 1), "ten.......");
    EXPECT_EQ(cells.AsideCount(), 1u);
}

// A resize keeps the texts of the cells inside both grids, short and long,
// at their (col, row), and drops the rest with their kept-aside texts.
TEST(GridCellsTest, ResizeKeepsTheCommonCellsAndDropsTheRest) {
    struct Case {
        int cols;
        int rows;
    };
    const Case cases[] = {{3, 3}, {3, 1}, {2, 3}, {4, 4}, {1, 1}};
    for (const Case& c : cases) {
        TGridCells cells;
        cells.Resize(3, 3);
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                const std::string shortText = std::to_string(col * 10 + row);
                cells.Set(col, row, (col + row) % 2 == 0 ? shortText : shortText + "-kept-aside");
            }
        }
        cells.Resize(c.cols, c.rows);
        ASSERT_EQ(cells.Cols(), c.cols);
        ASSERT_EQ(cells.Rows(), c.rows);
        std::size_t aside = 0;
        for (int row = 0; row < c.rows; ++row) {
            for (int col = 0; col < c.cols; ++col) {
                if (col >= 3 || row >= 3) {
                    EXPECT_EQ(cells.View(col, row), "") << col << "," << row;
                    continue;
                }
                const std::string shortText = std::to_string(col * 10 + row);
                const bool longText = (col + row) % 2 != 0;
                aside += longText ? 1 : 0;
                EXPECT_EQ(cells.View(col, row), longText ? shortText + "-kept-aside" : shortText)
                    << c.cols << "x" << c.rows << " at " << col << "," << row;
            }
        }
        EXPECT_EQ(cells.AsideCount(), aside) << c.cols << "x" << c.rows;
    }
}

} // namespace
} // namespace zembrit
