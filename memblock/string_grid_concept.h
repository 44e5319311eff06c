// What the memory block needs of a grid: its size, the width of a column,
// the text of a cell, and being hidden and shown. The window's Qt grid and
// the plain in-memory TextGrid both model it.
#pragma once

#include <concepts>
#include <string_view>

namespace zembrit {

template <class G>
concept StringGrid = requires(G& g, const G& cg, int col, int row, int width,
                              std::string_view text) {
    { cg.ColCount() } -> std::convertible_to<int>;
    { cg.RowCount() } -> std::convertible_to<int>;
    g.SetRowCount(row);
    // Width in pixels of one column; the block sets column 0 only.
    g.SetColWidth(col, width);
    // The grid keeps its own copy of the text and draws it. The text holds
    // 8-bit characters and may hold '\0'.
    g.SetCell(col, row, text);
    g.Hide();
    g.Show();
};

} // namespace zembrit
