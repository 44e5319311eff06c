#include "memblock/grid_layout.h"

#include "memblock/mem_block.h"

namespace zembrit {

std::int32_t TGridLayout::Columns() const {
    return block_.Columns;
}

std::int32_t TGridLayout::Rows() const {
    return block_.Rows;
}

std::int32_t TGridLayout::Position(std::int32_t dataCol, std::int32_t dataRow) const {
    return dataRow * block_.Columns + dataCol;
}

std::optional<std::int32_t> TGridLayout::IndexAt(GridKind grid, std::int32_t col,
                                                 std::int32_t row) const {
    // Compared before any arithmetic, so that no coordinate overflows.
    const std::int32_t firstCol = Column(grid, 0);
    const std::int32_t firstRow = GridRow(0);
    if (col < firstCol || col - firstCol >= block_.Columns || row < firstRow ||
        row - firstRow >= block_.Rows) {
        return std::nullopt;
    }
    const std::int32_t dataCol = col - firstCol;
    const std::int32_t dataRow = row - firstRow;
    // Within the last rendering, so the position stays near Length + Columns.
    const std::int32_t index = block_.DataIndex(Position(dataCol, dataRow));
    if (index < 0 || index >= block_.Length) {
        return std::nullopt;
    }
    return index;
}

std::optional<GridCell> TGridLayout::CellOf(GridKind grid, std::int32_t index) const {
    if (index < 0 || index >= block_.Length || block_.Columns <= 0) {
        return std::nullopt;
    }
    // The view position whose remote address differs from the byte's in its
    // lowest bit only (or the same position without swapping).
    std::int32_t position = index;
    if (block_.SwapBytes) {
        const bool odd =
            ((std::uint32_t{block_.Address} + static_cast<std::uint32_t>(index)) & 1U) != 0;
        position = odd ? index - 1 : index + 1;
    }
    if (position < 0 || block_.DataIndex(position) != index) {
        return std::nullopt;
    }
    const std::int32_t dataRow = position / block_.Columns;
    if (dataRow >= block_.Rows) {
        return std::nullopt;
    }
    return GridCell{Column(grid, position % block_.Columns), GridRow(dataRow)};
}

std::int32_t TGridLayout::HeaderOffset(std::int32_t dataCol) const {
    return block_.DataIndex(dataCol);
}

std::uint64_t TGridLayout::RowAddress(std::int32_t dataRow) const {
    return std::uint64_t{block_.Address} +
           static_cast<std::uint64_t>(dataRow) * static_cast<std::uint64_t>(block_.Columns);
}

std::optional<std::int32_t> TGridLayout::IndexOfAddress(std::uint16_t address) const {
    const auto offset = static_cast<std::uint16_t>(address - block_.Address);
    if (offset >= block_.Length) {
        return std::nullopt;
    }
    return offset;
}

} // namespace zembrit
