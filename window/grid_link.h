// How the hex grid and the character grid move their cursors together.
//
// Cell (c, r) of the hex grid and cell (c - 1, r) of the character grid show
// the same byte (the hex grid's column 0 holds the row labels). A cell whose
// text is "**" stands for no byte: neither grid's cursor may go there.
//
// Each grid's select-cell handler applies the one rule below, with the roles
// of the grids swapped; the moves that it makes in the other grid run that
// grid's handler in turn, while a flag that both handlers share stops it from
// moving the first grid back.
#pragma once

#include "memblock/cell_format.h"
#include "memblock/grid_layout.h"
#include "memblock/string_grid_concept.h"

#include <concepts>
#include <string_view>

namespace zembrit {

// What the linked cursors need of a grid beyond StringGrid: the cursor's
// column and row, read and set (a set that changes them runs the grid's
// select-cell event, which may refuse it), and the 8-bit text of a cell.
template <class G>
concept CursorGrid = StringGrid<G> && requires(G& g, const G& cg, int col, int row) {
    { cg.Col() } -> std::convertible_to<int>;
    { cg.Row() } -> std::convertible_to<int>;
    g.SetCol(col);
    g.SetRow(row);
    { cg.CellBytes(col, row) } -> std::convertible_to<std::string_view>;
};

// True when the grid's cell (col, row) stands for no byte of the block.
template <CursorGrid Grid> bool ShowsNoByte(const Grid& grid, int col, int row) {
    return grid.CellBytes(col, row) == NoByteText;
}

namespace grid_link_detail {

// Sets a flag to false for the life of the guard, and back to true after.
class SyncPause {
public:
    explicit SyncPause(bool& flag) : flag_(flag) { flag_ = false; }
    SyncPause(const SyncPause&) = delete;
    SyncPause& operator=(const SyncPause&) = delete;
    ~SyncPause() { flag_ = true; }

private:
    bool& flag_;
};

// The rule for a move of `own`'s cursor to (col, row), with the other grid's
// cell of the same byte in column `otherCol`.
template <CursorGrid Own, CursorGrid Other>
bool SelectLinked(const Own& own, int col, int row, Other& other, int otherCol, bool& syncEnabled) {
    if (ShowsNoByte(own, col, row)) {
        return false;
    }
    if (syncEnabled) {
        SyncPause pause(syncEnabled);
        other.SetCol(otherCol);
        other.SetRow(row);
    }
    return true;
}

} // namespace grid_link_detail

// The hex grid's select-cell rule for a move to its cell (col, row). A cell
// that shows "**" refuses the move (false) and nothing else happens.
// Otherwise the move is allowed (true), and while syncEnabled is true it is
// set to false, the character grid's cursor column set to col - 1, then its
// row to row, and syncEnabled set back to true (also when a move fails). A
// step that the character grid refuses is skipped; the next one still runs,
// so the two cursors may then stand in different columns.
template <CursorGrid Hex, CursorGrid Chars>
bool SelectHexCell(const Hex& hexGrid, Chars& charGrid, int col, int row, bool& syncEnabled) {
    return grid_link_detail::SelectLinked(
        hexGrid, col, row, charGrid, TGridLayout::OtherColumn(GridKind::Hex, col), syncEnabled);
}

// The character grid's rule, the same with the roles swapped: the hex grid's
// cursor goes to column col + 1, then to row.
template <CursorGrid Chars, CursorGrid Hex>
bool SelectCharCell(const Chars& charGrid, Hex& hexGrid, int col, int row, bool& syncEnabled) {
    return grid_link_detail::SelectLinked(
        charGrid, col, row, hexGrid, TGridLayout::OtherColumn(GridKind::Chars, col), syncEnabled);
}

} // namespace zembrit
