#include "window/block_places.h"

namespace zembrit {

std::optional<std::int32_t> IndexOfAddress(const TMemBlock& block, std::uint16_t address) {
    const auto offset = static_cast<std::uint16_t>(address - block.Address);
    if (offset >= block.Length) {
        return std::nullopt;
    }
    return offset;
}

std::optional<GridCell> HexCellOfIndex(const TMemBlock& block, std::int32_t index) {
    if (index < 0 || index >= block.Length || block.Columns <= 0) {
        return std::nullopt;
    }
    // The view position whose remote address differs from the byte's in its
    // lowest bit only (or the same position without swapping).
    std::int32_t position = index;
    if (block.SwapBytes) {
        const bool odd =
            ((std::uint32_t{block.Address} + static_cast<std::uint32_t>(index)) & 1U) != 0;
        position = odd ? index - 1 : index + 1;
    }
    if (position < 0 || block.DataIndex(position) != index) {
        return std::nullopt;
    }
    const GridCell cell{position % block.Columns + 1, position / block.Columns + 1};
    if (cell.row > block.Rows) {
        return std::nullopt;
    }
    return cell;
}

} // namespace zembrit
