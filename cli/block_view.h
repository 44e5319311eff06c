// The window's two views of a block, as text: what the hex grid and the
// character grid show after a Read, and the text of the ASC Text page. Both
// come from TMemBlock itself, rendered into plain in-memory grids of the
// window's sizes (17 and 16 columns).
#pragma once

#include "memblock/mem_block.h"

#include <cstdint>
#include <memory>
#include <ostream>

namespace zembrit::cli {

// The window's grids: a label column and 16 byte columns, and 16 columns.
inline constexpr int kHexGridColumns = 17;
inline constexpr int kCharGridColumns = 16;

// Create, SwapBytes on, Fetch(address, length): the block as the window holds
// it after a Read. A length above the block's capacity raises ERangeError
// before the port is touched.
std::unique_ptr<TMemBlock> FetchIntoBlock(std::uint16_t address, std::uint16_t length);

// One line per grid row: the header row, then each data row with its label,
// its 16 hex cells and its 16 character cells. A character cell shows a byte
// outside 32 to 126 as '.', and "**" as it is.
void WriteGridView(std::ostream& out, TMemBlock& block);

// What GetText gives, then a line break.
void WriteTextView(std::ostream& out, const TMemBlock& block);

} // namespace zembrit::cli
