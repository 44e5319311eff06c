// Go to and Find of the memory workbench: the hex grid cell that both grids'
// cursors go to, or the notice that tells why nothing moves.
//
// A cursor goes to the byte's cell in one move of each grid (not step by
// step as the linking of a click does, which the first row of a block at an
// odd address would stop); the windows do that move, the rules here find the
// cell.
#pragma once

#include "memblock/grid_layout.h"
#include "memblock/mem_block.h"
#include "window/character_set.h"
#include "window/find_request.h"
#include "window/shown_block.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zembrit::window::workbench {

struct Move {
    // The hex grid cell of the byte; none: `notice` says why.
    std::optional<GridCell> cell;
    std::u16string notice;
};

// Go to the byte at an address typed by the edit boxes' number rule
// (`number`, of which the low 16 bits count, as for the Read page). An
// address outside the block, or the first byte of a block at an odd address
// (which no cell shows), gives a notice.
Move GoToAddress(const TMemBlock& block, std::int32_t number);

// The first byte at or after index `from` of the shown bytes where the
// pattern begins, in address order, wrapping once around the block's end;
// only bytes that a cell shows are searched. A pattern that is no row of hex
// bytes, a character without a byte, or a pattern that the block does not
// hold gives a notice.
Move FindInShown(const TMemBlock& block, const TShownBlock& shown, const FindRequest& request,
                 std::int32_t from, const CharacterSet& characters);

// Where a search starts, from the index of the byte under the hex grid's
// cursor (-1 for none): Find at that byte (the first one for none), Find next
// at the byte after it.
constexpr std::int32_t SearchStart(std::int32_t cursorIndex, bool next) {
    return next ? cursorIndex + 1 : (cursorIndex < 0 ? 0 : cursorIndex);
}

} // namespace zembrit::window::workbench
