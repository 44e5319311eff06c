// The shape of the window's two grids, which the command-line tool's grid
// view copies: 16 bytes a row, so a hex grid of a label column and one column
// per byte, and a character grid of one column per byte.
#pragma once

#include "memblock/grid_layout.h"

namespace zembrit {

inline constexpr int BytesPerGridRow = 16;
inline constexpr int HexGridColumns = TGridLayout::HexColumns(BytesPerGridRow);
inline constexpr int CharGridColumns = TGridLayout::CharColumns(BytesPerGridRow);

} // namespace zembrit
