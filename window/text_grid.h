// TextGrid: a plain in-memory grid of cell texts that models StringGrid.
// The command-line tool renders the block into it, and tests inspect it.
//
// A new grid is hidden, every cell empty, every column width 0 (not set).
// Cells are addressed as (column, row), both from 0. A cell outside the grid,
// or a negative size, is refused with ERangeError.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zembrit {

class TextGrid {
public:
    TextGrid(int colCount, int rowCount);

    int ColCount() const { return colCount_; }
    int RowCount() const { return rowCount_; }
    // Changing a count keeps the cells that remain inside the grid; new
    // cells are empty.
    void SetColCount(int count);
    void SetRowCount(int count);

    int ColWidth(int col) const;
    void SetColWidth(int col, int width);

    const std::string& Cell(int col, int row) const;
    void SetCell(int col, int row, std::string_view text);

    bool Visible() const { return visible_; }
    void Hide() { visible_ = false; }
    void Show() { visible_ = true; }

    bool operator==(const TextGrid&) const = default;

private:
    std::size_t CellIndex(int col, int row) const;
    void CheckColumn(int col) const;

    int colCount_;
    int rowCount_;
    std::vector<std::string> cells_; // row by row
    std::vector<int> widths_;
    bool visible_ = false;
};

} // namespace zembrit
