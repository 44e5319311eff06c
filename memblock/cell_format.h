// The texts of the grids' cells: a byte in hex, a byte as its character, a
// column header, a row label and the placeholder of a cell without a byte.
//
// They only format; which byte belongs in which cell is the memory block's
// business (TMemBlock::DataIndex). Each function writes into a small buffer
// that the caller owns and returns a view of it, so that rendering tens of
// thousands of cells allocates nothing; a view stays valid until the buffer
// is written again.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zembrit {

// Text of a data cell whose view position has no byte of the block.
inline constexpr std::string_view NoByteText = "**";

// Room for the longest text below: a sign and eight hex digits of a header,
// or sixteen hex digits of a row label.
using CellTextBuffer = std::array<char, 20>;

// The byte as two upper-case hex digits, zero-padded: 10 gives "0A".
std::string_view HexByteText(std::uint8_t value, CellTextBuffer& buffer);

// A one-character text that holds the byte itself, for every value
// (control characters and 0 included). It views the byte in place.
inline std::string_view CharCellText(const std::uint8_t& byte) {
    return {reinterpret_cast<const char*>(&byte), 1};
}

// A column header: "+" or "-", then the offset's magnitude in upper-case hex
// without leading zeros (0 gives "+0", 16 gives "+10", -1 gives "-1").
std::string_view HeaderText(std::int32_t offset, CellTextBuffer& buffer);

// A row label: the address in upper-case hex, zero-padded to at least six
// digits and not reduced to 16 bits (0x10000 gives "010000").
std::string_view RowLabelText(std::uint64_t address, CellTextBuffer& buffer);

} // namespace zembrit
