// What a key or an edit in one of the two grids does to the memory block and
// to the grids: the rules that both windows' grid handlers apply, on the
// 8-bit characters that the window has taken from its toolkit.
//
// Edits change only the block's local copy and the cells of both grids.
#pragma once

#include "memblock/grid_layout.h"
#include "memblock/mem_block.h"
#include "platform/hex_text.h"
#include "window/grid_link.h"

#include <cctype>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zembrit {

// The hex grid's edit mask: the editor holds exactly two letters or digits
// and turns letters into upper case.
inline constexpr std::string_view HexCellEditMask = ">AA";

// True when the hex grid takes a typed character: its cursor cell shows a
// byte and the character is a hex digit (either case). Any other character,
// the blank and the control characters of Backspace, Enter and Escape among
// them, is to be discarded.
template <CursorGrid Hex> bool HexGridTakesKey(const Hex& hexGrid, char key) {
    return !ShowsNoByte(hexGrid, hexGrid.Col(), hexGrid.Row()) && IsHexDigit(key);
}

// The text of the hex cell (col, row)'s editor, as the grid reports it after
// each change and when the editor closes. When its first two characters are
// hex digits and the cell holds a byte of the block, stores the byte that they
// give through block.SetFromHex (the two digits in upper case and a blank),
// which shows it in the character grid's cell (col - 1, row), and returns the
// byte's index in Data. Otherwise, also for a text pasted into a cell without
// a byte, stores nothing and returns -1.
template <StringGrid Chars>
std::int32_t StoreHexEdit(TMemBlock& block, std::string_view text, int col, int row,
                          Chars& charGrid) {
    if (text.size() < 2 || !IsHexDigit(text[0]) || !IsHexDigit(text[1])) {
        return -1;
    }
    const std::optional<std::int32_t> index = TGridLayout(block).IndexAt(GridKind::Hex, col, row);
    if (!index) {
        return -1;
    }
    std::string digits(text.substr(0, 2));
    for (char& digit : digits) {
        digit = static_cast<char>(std::toupper(static_cast<unsigned char>(digit)));
    }
    block.SetFromHex(digits + ' ', col, row, charGrid);
    return *index;
}

// A character typed into the character grid, meant for its cursor cell
// (c, r). When that cell shows "**" or holds no byte, nothing happens.
// Otherwise every character, control characters included:
// 1. block.SetFromChar(ch, c, r, hexGrid): the byte becomes ch's code and
//    the hex grid's cell (c + 1, r) shows it; then `stored` is called with
//    the byte's index in Data (when given);
// 2. the cell (c, r) shows ch;
// 3. the cursor advances: one column right while c is less than the column
//    count - 1; else to column 0, then one row down while r is less than the
//    row count - 1, else to row 1 and to column 0 once more. Each move runs
//    the select-cell event, which may refuse it.
template <CursorGrid Chars, StringGrid Hex>
void TypeIntoCharGrid(TMemBlock& block, char ch, Chars& charGrid, Hex& hexGrid,
                      const std::function<void(std::int32_t index)>& stored = {}) {
    using L = TGridLayout;
    const int col = charGrid.Col();
    const int row = charGrid.Row();
    const std::optional<std::int32_t> index = L(block).IndexAt(GridKind::Chars, col, row);
    if (ShowsNoByte(charGrid, col, row) || !index) {
        return;
    }
    block.SetFromChar(ch, col, row, hexGrid);
    if (stored) {
        stored(*index);
    }
    charGrid.SetCell(col, row, std::string_view(&ch, 1));
    if (col < charGrid.ColCount() - 1) {
        charGrid.SetCol(col + 1);
        return;
    }
    const int firstCol = L::Column(GridKind::Chars, 0);
    charGrid.SetCol(firstCol);
    if (row < charGrid.RowCount() - 1) {
        charGrid.SetRow(row + 1);
    } else {
        charGrid.SetRow(L::GridRow(0));
        charGrid.SetCol(firstCol);
    }
}

} // namespace zembrit
