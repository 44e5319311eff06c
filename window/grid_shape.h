// The shape of the window's two grids, which the command-line tool's grid
// view copies: a hex grid of a label column and one column per byte of a row,
// and a character grid of one column per byte.
#pragma once

namespace zembrit {

inline constexpr int BytesPerGridRow = 16;
inline constexpr int HexGridColumns = BytesPerGridRow + 1;
inline constexpr int CharGridColumns = BytesPerGridRow;

} // namespace zembrit
