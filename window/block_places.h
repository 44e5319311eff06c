// Where a byte of the block lies: its index for a remote address, and the
// hex grid cell that shows it in the last rendering (the reverse of
// TMemBlock::CellDataIndex).
#pragma once

#include "memblock/mem_block.h"

#include <cstdint>
#include <optional>

namespace zembrit {

// A cell in classic grid coordinates: the hex grid's column (1 is the first
// data column) and grid row (1 is the first data row).
struct GridCell {
    std::int32_t col = 0;
    std::int32_t row = 0;
    bool operator==(const GridCell&) const = default;
};

// The index in Data of the byte at 16-bit remote address `address`, or
// nothing when the block does not hold it. A block that runs past 0xFFFF goes
// on at 0x0000.
std::optional<std::int32_t> IndexOfAddress(const TMemBlock& block, std::uint16_t address);

// The hex grid cell that shows Data[index] in the last rendering, or nothing
// when no cell shows it: an index outside the block, no rendering yet, or the
// first byte of a block at an odd address, which the byte-swap rule puts at
// no view position.
std::optional<GridCell> HexCellOfIndex(const TMemBlock& block, std::int32_t index);

} // namespace zembrit
