// The window's two views of a block, as text: what the hex grid and the
// character grid show after a Read, and the text of the ASC Text page. Both
// come from TMemBlock itself, rendered into plain in-memory grids of the
// window's shape (window/grid_shape.h).
#pragma once

#include "memblock/mem_block.h"
#include "platform/machine.h"

#include <cstdint>
#include <memory>
#include <ostream>

namespace zembrit::cli {

// A fresh view block on `machine` fetched from `address`: the block as the
// window holds it after a Read. A length above the block's capacity raises
// ERangeError before the port is touched.
std::unique_ptr<TMemBlock> FetchIntoBlock(platform::Machine& machine, std::uint16_t address,
                                          std::uint16_t length);

// One line per grid row: the header row, then each data row with its label,
// its hex cells and its character cells. A character cell shows a byte that
// is not printable as '.', and "**" as it is.
void WriteGridView(std::ostream& out, TMemBlock& block);

// What GetText gives, then a line break.
void WriteTextView(std::ostream& out, const TMemBlock& block);

} // namespace zembrit::cli
