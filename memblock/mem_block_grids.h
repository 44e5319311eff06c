// The grid operations of TMemBlock; included by mem_block.h.
#pragma once

#include "memblock/cell_format.h"
#include "memblock/grid_layout.h"
#include "memblock/mem_block.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace zembrit {

template <StringGrid Hex, StringGrid Chars>
void TMemBlock::ShowInGrids(Hex& hexGrid, Chars& charGrid) {
    const int hexColumns = hexGrid.ColCount();
    const int charColumns = charGrid.ColCount();
    if (TGridLayout::BytesPerRow(hexColumns) < 1 ||
        TGridLayout::CharColumns(TGridLayout::BytesPerRow(hexColumns)) > charColumns) {
        throw std::logic_error("ShowInGrids: grids of " + std::to_string(hexColumns) + " and " +
                               std::to_string(charColumns) +
                               " columns cannot hold a rendering (the hex grid needs at least 2, "
                               "the character grid one fewer)");
    }
    using L = TGridLayout;
    hexGrid.Hide();
    charGrid.Hide();
    Columns = L::BytesPerRow(hexColumns);
    hexGrid.SetColWidth(L::LabelColumn, LabelColumnWidth);
    const int rowCount = L::RowCount(Length, Columns);
    hexGrid.SetRowCount(rowCount);
    charGrid.SetRowCount(rowCount);
    Rows = L::DataRow(hexGrid.RowCount());
    const TGridLayout layout(*this);

    CellTextBuffer text;
    for (std::int32_t r = 0; r < Rows; ++r) {
        const std::int32_t row = L::GridRow(r);
        for (std::int32_t c = 0; c < Columns; ++c) {
            const int hexCol = L::Column(GridKind::Hex, c);
            const int charCol = L::Column(GridKind::Chars, c);
            const std::int32_t i = DataIndex(layout.Position(c, r));
            if (!HoldsByte(i)) {
                hexGrid.SetCell(hexCol, row, NoByteText);
                charGrid.SetCell(charCol, row, NoByteText);
            } else {
                const std::uint8_t& byte = Data[static_cast<std::size_t>(i)];
                if (SwapBytes) {
                    hexGrid.SetCell(hexCol, row, HexByteText(byte, text));
                }
                charGrid.SetCell(charCol, row, CharCellText(byte));
            }
            if (r == 0) {
                const std::string_view header = HeaderText(layout.HeaderOffset(c), text);
                hexGrid.SetCell(hexCol, L::HeaderRow, header);
                charGrid.SetCell(charCol, L::HeaderRow, header.substr(1, 1));
            }
        }
        hexGrid.SetCell(L::LabelColumn, row, RowLabelText(layout.RowAddress(r), text));
    }

    hexGrid.Show();
    charGrid.Show();
}

template <StringGrid Hex>
void TMemBlock::SetFromChar(char ch, std::int32_t col, std::int32_t row, Hex& hexGrid) {
    RequireRenderedShape(hexGrid.ColCount(), "SetFromChar");
    const std::optional<std::int32_t> i = TGridLayout(*this).IndexAt(GridKind::Chars, col, row);
    if (!i) {
        return;
    }
    std::uint8_t& byte = Data[static_cast<std::size_t>(*i)];
    byte = static_cast<std::uint8_t>(ch);
    CellTextBuffer text;
    hexGrid.SetCell(TGridLayout::OtherColumn(GridKind::Chars, col), row, HexByteText(byte, text));
}

template <StringGrid Chars>
void TMemBlock::SetFromHex(std::string_view text, std::int32_t col, std::int32_t row,
                           Chars& charGrid) {
    RequireRenderedShape(TGridLayout::HexColumns(charGrid.ColCount()), "SetFromHex");
    // The label column and the headers hold no byte.
    const std::optional<std::int32_t> i = TGridLayout(*this).IndexAt(GridKind::Hex, col, row);
    if (!i) {
        return;
    }
    std::uint8_t& byte = Data[static_cast<std::size_t>(*i)];
    byte = HexPairToByte(text);
    charGrid.SetCell(TGridLayout::OtherColumn(GridKind::Hex, col), row, CharCellText(byte));
}

} // namespace zembrit
