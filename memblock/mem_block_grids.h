// The grid operations of TMemBlock; included by mem_block.h.
#pragma once

#include "memblock/cell_format.h"
#include "memblock/mem_block.h"

#include <stdexcept>
#include <string>

namespace zembrit {

// Takes the shape from the hex grid's column count, sizes both grids to fit the block, then fills
// them cell by cell through DataIndex. The Columns and Rows it leaves are what CellDataIndex uses
// to place later edits.
template <StringGrid Hex, StringGrid Chars>
void TMemBlock::ShowInGrids(Hex& hexGrid, Chars& charGrid) {
    const int hexColumns = hexGrid.ColCount();
    const int charColumns = charGrid.ColCount();
    // Tested before anything changes; it also guarantees that Columns is at least 1 for the
    // division below.
    if (hexColumns < 2 || charColumns < hexColumns - 1) {
        throw std::logic_error("ShowInGrids: grids of " + std::to_string(hexColumns) + " and " +
                               std::to_string(charColumns) +
                               " columns cannot hold a rendering (the hex grid needs at least 2, "
                               "the character grid one fewer)");
    }
    hexGrid.Hide();
    charGrid.Hide();
    Columns = hexColumns - 1;
    hexGrid.SetColWidth(0, LabelColumnWidth);
    // One row for the headers and one beyond the full rows. The extra row matters even when Length
    // is a multiple of Columns: with SwapBytes on, an odd Address and Length 32, the byte at index
    // 31 is shown at position 32, the first cell of the third data row.
    const int rowCount = Length / Columns + 2;
    hexGrid.SetRowCount(rowCount);
    charGrid.SetRowCount(rowCount);
    Rows = hexGrid.RowCount() - 1;

    CellTextBuffer text;
    for (std::int32_t r = 0; r < Rows; ++r) {
        for (std::int32_t c = 0; c < Columns; ++c) {
            const std::int32_t i = DataIndex(r * Columns + c);
            if (!HoldsByte(i)) {
                hexGrid.SetCell(c + 1, r + 1, NoByteText);
                charGrid.SetCell(c, r + 1, NoByteText);
            } else {
                const std::uint8_t& byte = Data[static_cast<std::size_t>(i)];
                if (SwapBytes) {
                    hexGrid.SetCell(c + 1, r + 1, HexByteText(byte, text));
                }
                charGrid.SetCell(c, r + 1, CharCellText(byte));
            }
            if (r == 0) {
                // Built from the Data index, not the column, so the headers follow the swap: with
                // an even Address, column 0 is headed for index 1.
                const std::string_view header = HeaderText(i, text);
                hexGrid.SetCell(c + 1, 0, header);
                charGrid.SetCell(c, 0, header.substr(1, 1));
            }
        }
        // Summed in 64 bits, so it does not wrap at 16: Address 0xFFF8 with 16 columns gives
        // 0x10008 for the second row.
        const std::uint64_t rowAddress =
            std::uint64_t{Address} +
            static_cast<std::uint64_t>(r) * static_cast<std::uint64_t>(Columns);
        hexGrid.SetCell(0, r + 1, RowLabelText(rowAddress, text));
    }

    hexGrid.Show();
    charGrid.Show();
}

template <StringGrid Hex>
void TMemBlock::SetFromChar(char ch, std::int32_t col, std::int32_t row, Hex& hexGrid) {
    // Comes before the store, so a grid that is too narrow leaves Data unchanged.
    RequireRenderedShape(hexGrid.ColCount(), "SetFromChar");
    const std::int32_t i = CellDataIndex(col, row);
    if (i < 0) {
        return;
    }
    std::uint8_t& byte = Data[static_cast<std::size_t>(i)];
    byte = static_cast<std::uint8_t>(ch);
    CellTextBuffer text;
    hexGrid.SetCell(col + 1, row, HexByteText(byte, text));
}

template <StringGrid Chars>
void TMemBlock::SetFromHex(std::string_view text, std::int32_t col, std::int32_t row,
                           Chars& charGrid) {
    // The check counts hex grid columns, one more than the character grid has.
    RequireRenderedShape(charGrid.ColCount() + 1, "SetFromHex");
    // Hex column col shows data column col - 1; column 0 holds the labels.
    if (col < 1) {
        return;
    }
    const std::int32_t i = CellDataIndex(col - 1, row);
    if (i < 0) {
        return;
    }
    std::uint8_t& byte = Data[static_cast<std::size_t>(i)];
    // Characters that are not hex digits count as 0 here; StoreHexEdit rejects them beforehand.
    byte = HexPairToByte(text);
    charGrid.SetCell(col - 1, row, CharCellText(byte));
}

} // namespace zembrit
