// The cursor of a string grid: where it stands, SelectCell asked before it
// moves, where it goes after a resize, Tab walking the cells, and the scroll
// position.
#include "win32/grid/errors.h"
#include "win32/grid/string_grid.h"

#include <algorithm>

namespace zembrit::win32 {

// A cell the cursor may stand on: right of the fixed columns, below the fixed rows and inside the
// table. SetCol, SetRow, SetCursor, MoveCursor, OpenEditor and HandleClick rely on this test.
bool TStringGrid::IsDataCell(int col, int row) const {
    return col >= fixedCols_ && row >= fixedRows_ && col < cells_.Cols() && row < cells_.Rows();
}

void TStringGrid::SetCol(int col) {
    // The present column returns before the range check, so setting it again neither throws nor
    // asks OnSelectCell.
    if (col == col_) {
        return;
    }
    if (!IsDataCell(col, row_)) {
        throw EGridIndex("Cursor cell " + GridCellName(col, row_) + " is outside the grid's cells");
    }
    // The result is dropped: when OnSelectCell refuses, the cursor stays put and the caller gets
    // no exception.
    MoveCursor(col, row_);
}

void TStringGrid::SetRow(int row) {
    if (row == row_) {
        return;
    }
    if (!IsDataCell(col_, row)) {
        throw EGridIndex("Cursor cell " + GridCellName(col_, row) + " is outside the grid's cells");
    }
    MoveCursor(col_, row);
}

void TStringGrid::SetCursor(int col, int row) {
    // Both indexes are checked as a pair, so a jump needs no valid cell in between.
    if (!IsDataCell(col, row)) {
        throw EGridIndex("Cursor cell " + GridCellName(col, row) + " is outside the grid's cells");
    }
    MoveCursor(col, row);
}

bool TStringGrid::AskSelect(int col, int row) {
    // Starts as true, so a missing handler, or one that leaves the flag alone, allows the move.
    bool canSelect = true;
    if (OnSelectCell) {
        OnSelectCell(col, row, canSelect);
    }
    return canSelect;
}

bool TStringGrid::MoveCursor(int col, int row) {
    if ((col == col_ && row == row_) || !IsDataCell(col, row)) {
        return false;
    }
    // Asked before an open editor closes: a refused move leaves it open.
    if (!AskSelect(col, row)) {
        return false;
    }
    CloseEditor(true);
    // The old cell is invalidated before the indexes change and the new one after, since both
    // change colour.
    InvalidateCell(col_, row_);
    col_ = col;
    row_ = row;
    InvalidateCell(col_, row_);
    ScrollIntoView(col_, row_);
    return true;
}

// Pulls the cursor back into the grid without asking OnSelectCell. std::clamp needs a low bound no
// higher than the high one, so at least one column and one row must lie beyond the fixed ones.
void TStringGrid::PlaceCursorQuietly() {
    col_ = std::clamp(col_, fixedCols_, cells_.Cols() - 1);
    row_ = std::clamp(row_, fixedRows_, cells_.Rows() - 1);
    // Only the lower bounds are set here; the upper ones depend on the window size and are applied
    // by UpdateScrollBars through Layout.
    topRow_ = std::max(topRow_, fixedRows_);
    leftCol_ = std::max(leftCol_, fixedCols_);
    Layout();
}

// --- Tab ---

void TStringGrid::StepByTab(bool forward) {
    // Cell by cell along the rows; the ends wrap around.
    const int cols = cells_.Cols() - fixedCols_;
    const int rows = cells_.Rows() - fixedRows_;
    const int cellCount = cols * rows;
    const int at = (row_ - fixedRows_) * cols + (col_ - fixedCols_);
    // Going back adds cellCount - 1 rather than -1, so the remainder never turns negative. With 3
    // columns and 2 rows, back from 0 gives (0 + 5) % 6 = 5, which is column 2 of row 1.
    const int next = (at + (forward ? 1 : cellCount - 1)) % cellCount;
    MoveCursor(fixedCols_ + next % cols, fixedRows_ + next / cols);
}

// --- scrolling ---

void TStringGrid::SetTopRow(int row) {
    if (row == topRow_) {
        return;
    }
    ScrollTo(row, leftCol_);
}

void TStringGrid::ScrollTo(int topRow, int leftCol) {
    topRow = std::clamp(topRow, fixedRows_, MaxTopRow());
    leftCol = std::clamp(leftCol, fixedCols_, MaxLeftCol());
    const bool sideways = leftCol != leftCol_;
    const bool vertical = topRow != topRow_;
    if (!sideways && !vertical) {
        return;
    }
    topRow_ = topRow;
    leftCol_ = leftCol;
    // During an update only the position is stored; the handler below is still called.
    if (!updating_ && hwnd_ != nullptr) {
        if (vScroll_) {
            SetScrollPos(hwnd_, SB_VERT, topRow_ - fixedRows_, TRUE);
        }
        if (hScroll_) {
            SetScrollPos(hwnd_, SB_HORZ, leftCol_ - fixedCols_, TRUE);
        }
        PositionEditor();
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
    if (OnTopLeftChanged) {
        // Called once for each direction that moved, so a diagonal scroll calls it twice.
        if (sideways) {
            OnTopLeftChanged();
        }
        if (vertical) {
            OnTopLeftChanged();
        }
    }
}

void TStringGrid::ScrollIntoView(int col, int row) {
    int top = topRow_;
    if (row >= fixedRows_) {
        if (row < top) {
            top = row;
        } else if (row >= top + VisibleRows()) {
            // Makes the row the last whole one in sight: row 12 with 5 visible rows gives top 8,
            // showing 8 to 12.
            top = row - VisibleRows() + 1;
        }
    }
    int left = leftCol_;
    if (col >= fixedCols_) {
        if (col < left) {
            left = col;
        } else {
            // Column widths differ, so the left edge moves one column at a time until the wanted
            // one fits.
            while (left < col && col >= left + VisibleColsFrom(left)) {
                ++left;
            }
        }
    }
    ScrollTo(top, left);
}

} // namespace zembrit::win32
