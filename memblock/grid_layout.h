// TGridLayout: where the block's bytes stand in the two grids, and back. The
// one place of the arithmetic between view positions, indices in Data and the
// cells of the hex grid and the character grid.
//
// Cells are (column, row), both from 0, in each grid's own coordinates. Row 0
// of both grids holds the column headers, and grid row r + 1 holds data row r:
// view positions r * Columns to r * Columns + Columns - 1. The hex grid's
// column 0 holds the row labels and its column c + 1 data column c; the
// character grid's column c is data column c. So the hex grid's cell
// (c + 1, r) and the character grid's cell (c, r) show the same byte. The byte
// that view position d shows is Data[DataIndex(d)] (the byte-swap rule); a
// position without a byte shows "**".
//
// The static part (columns and rows) needs no block; the rest reads the
// block's Address, Length, SwapBytes and the shape of its last rendering
// (Columns, Rows), and holds a reference to the block, which outlives it.
#pragma once

#include <cstdint>
#include <optional>

namespace zembrit {

class TMemBlock;

// A cell of one of the grids.
struct GridCell {
    std::int32_t col = 0;
    std::int32_t row = 0;
    bool operator==(const GridCell&) const = default;
};

// Which of the two grids.
enum class GridKind { Hex, Chars };

class TGridLayout {
public:
    // The row of the column headers in both grids, and the hex grid's column
    // of the row labels.
    static constexpr std::int32_t HeaderRow = 0;
    static constexpr std::int32_t LabelColumn = 0;

    // Bytes per row that a hex grid of `hexColumns` columns shows.
    static constexpr std::int32_t BytesPerRow(std::int32_t hexColumns) { return hexColumns - 1; }
    // Columns of each grid for `bytesPerRow` bytes a row.
    static constexpr std::int32_t HexColumns(std::int32_t bytesPerRow) { return bytesPerRow + 1; }
    static constexpr std::int32_t CharColumns(std::int32_t bytesPerRow) { return bytesPerRow; }
    // Grid rows of a rendering of `length` bytes, `bytesPerRow` a row: the
    // header row and length / bytesPerRow + 1 data rows.
    static constexpr std::int32_t RowCount(std::int32_t length, std::int32_t bytesPerRow) {
        return length / bytesPerRow + 2;
    }

    // A grid's column of data column `dataCol`, and back.
    static constexpr std::int32_t Column(GridKind grid, std::int32_t dataCol) {
        return grid == GridKind::Hex ? dataCol + 1 : dataCol;
    }
    static constexpr std::int32_t DataColumn(GridKind grid, std::int32_t col) {
        return grid == GridKind::Hex ? col - 1 : col;
    }
    // The grid row of data row `dataRow`, and back.
    static constexpr std::int32_t GridRow(std::int32_t dataRow) { return dataRow + 1; }
    static constexpr std::int32_t DataRow(std::int32_t gridRow) { return gridRow - 1; }
    // The column of the other grid's cell that shows the same byte.
    static constexpr std::int32_t OtherColumn(GridKind grid, std::int32_t col) {
        return Column(grid == GridKind::Hex ? GridKind::Chars : GridKind::Hex,
                      DataColumn(grid, col));
    }
    // The same cell in the other grid.
    static constexpr GridCell OtherCell(GridKind grid, GridCell cell) {
        return {OtherColumn(grid, cell.col), cell.row};
    }

    explicit TGridLayout(const TMemBlock& block) : block_(block) {}

    // Bytes per row and data rows of the last rendering (0 before the first).
    std::int32_t Columns() const;
    std::int32_t Rows() const;

    // The view position of data column `dataCol` in data row `dataRow`.
    std::int32_t Position(std::int32_t dataCol, std::int32_t dataRow) const;

    // The index in Data of the byte that the grid's cell (col, row) shows in
    // the last rendering, or nothing: before any rendering, outside its data
    // rows and columns (headers and labels included), or at a "**" place.
    std::optional<std::int32_t> IndexAt(GridKind grid, std::int32_t col, std::int32_t row) const;
    std::optional<std::int32_t> IndexAt(GridKind grid, GridCell cell) const {
        return IndexAt(grid, cell.col, cell.row);
    }

    // The grid's cell that shows Data[index] in the last rendering, or
    // nothing when no cell shows it: an index outside the block, no rendering
    // yet, or the first byte of a block at an odd address, which the
    // byte-swap rule puts at no view position.
    std::optional<GridCell> CellOf(GridKind grid, std::int32_t index) const;

    // The offset that the header of data column `dataCol` shows: from the row
    // label to the remote address of the byte in that column (DataIndex of
    // the column).
    std::int32_t HeaderOffset(std::int32_t dataCol) const;
    // The remote address that the label of data row `dataRow` shows, not
    // reduced to 16 bits.
    std::uint64_t RowAddress(std::int32_t dataRow) const;

    // The index in Data of the byte at 16-bit remote address `address`, or
    // nothing when the block does not hold it. A block that runs past 0xFFFF
    // goes on at 0x0000.
    std::optional<std::int32_t> IndexOfAddress(std::uint16_t address) const;

private:
    const TMemBlock& block_;
};

} // namespace zembrit
