// Two in-memory grids with cursors, wired as both windows wire their hex and
// character grids: each cursor move asks the grid's select-cell handler,
// which applies the linking rule (window/grid_link.h) with one shared flag.
#pragma once

#include "tests/memblock/block_helpers.h"
#include "window/grid_link.h"
#include "window/text_grid.h"

#include <functional>
#include <string>
#include <utility>

namespace zembrit::test {

// A TextGrid with a cursor. A set of the column or row that changes it asks
// OnSelect first and does not happen when it refuses; a set to the current
// value asks nothing.
class CursorTextGrid : public TextGrid {
public:
    using TextGrid::TextGrid;

    std::function<bool(int col, int row)> OnSelect;

    int Col() const { return col_; }
    int Row() const { return row_; }
    void SetCol(int col) { MoveTo(col, row_); }
    void SetRow(int row) { MoveTo(col_, row); }
    std::string CellBytes(int col, int row) const { return Cell(col, row); }

    // A click on a cell: one move, asked once.
    void Click(int col, int row) { MoveTo(col, row); }

    // Puts the cursor on a cell without asking, as a grid places it after a
    // fill.
    void Place(int col, int row) {
        col_ = col;
        row_ = row;
    }

private:
    void MoveTo(int col, int row) {
        if (col == col_ && row == row_) {
            return;
        }
        if (OnSelect && !OnSelect(col, row)) {
            return;
        }
        col_ = col;
        row_ = row;
    }

    int col_ = 1;
    int row_ = 1;
};

static_assert(CursorGrid<CursorTextGrid>);

// The window's two grids with their select-cell handlers, and the flag that
// the handlers share (true, as after the window's creation).
struct LinkedGrids {
    CursorTextGrid hex{kHexColumns, 2};
    CursorTextGrid chars{kCharColumns, 2};
    bool syncEnabled = true;

    LinkedGrids() {
        hex.OnSelect = [this](int col, int row) {
            return SelectHexCell(hex, chars, col, row, syncEnabled);
        };
        chars.OnSelect = [this](int col, int row) {
            return SelectCharCell(chars, hex, col, row, syncEnabled);
        };
    }
    LinkedGrids(const LinkedGrids&) = delete;
    LinkedGrids& operator=(const LinkedGrids&) = delete;
};

} // namespace zembrit::test
