// TMemBlock: the local copy of one block of the remote unit's memory.
//
// It fetches the block through TRemote64 on its Machine, keeps its address,
// length and
// bytes, and presents them through the byte-swap rule (DataIndex): view
// position d shows the byte of remote address (Address + d) with its lowest
// bit flipped, so each pair of addresses 2k, 2k + 1 is shown swapped. It
// renders the block into a hex grid and a character grid, takes single-byte
// edits from either grid back into Data (the local copy only; nothing is
// written back to the remote unit), and gives the printable characters as
// one text.
//
// Which cell shows which view position and byte: memblock/grid_layout.h. A
// cell whose view position has no byte shows "**".
//
// No operation touches memory outside Data, and the grids and the text show
// no byte outside Data[0, Length).
#pragma once

#include "memblock/string_grid_concept.h"
#include "platform/machine.h"
#include "remote/remote64.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zembrit {

class TMemBlock {
public:
    static constexpr std::int32_t DataSize = 34001;
    // Width in pixels that ShowInGrids gives the hex grid's label column.
    static constexpr int LabelColumnWidth = 48;

    // Remote address of Data[0]; set by a successful Fetch only.
    std::uint16_t Address = 0;
    // Number of bytes in the block (at most DataSize); set by a successful Fetch only.
    std::uint16_t Length = 0;
    // The remote object of the fetch in progress; null outside Fetch.
    TRemote64* Remote = nullptr;
    // The machine that Fetch reads from, given to Create and outliving the
    // block; every block of the program is made with its machine. Null (as
    // the nullary Create leaves it): Fetch makes its remote object with
    // TRemote64::Create, on the machine that a test installed for its scope
    // (platform::ScopedMachine), and with none installed raises platform
    // Exception "No port has been selected" before any port is touched. No
    // start-up installs one.
    platform::Machine* Machine = nullptr;
    // On: the byte-swap rule applies. Off: view position d shows Data[d].
    bool SwapBytes = false;
    // Data[i] is the byte at remote address Address + i, for i < Length.
    std::array<std::uint8_t, DataSize> Data{};
    // Bytes per grid row of the last rendering (0 before the first one).
    std::int32_t Columns = 0;
    // Data rows of the last rendering (0 before the first one).
    std::int32_t Rows = 0;

    // A block whose fields are all zero (Machine null: see there).
    static std::unique_ptr<TMemBlock> Create();
    // The same block fetching from `machine`, which outlives it.
    static std::unique_ptr<TMemBlock> Create(platform::Machine& machine);

    // Reads `length` bytes from remote address `address` into Data[0, length)
    // with a fresh TRemote64 on Machine (see there for a block without one;
    // Reset, then ReadMemory), released on every path.
    // On success Address and Length take the new values. On failure the
    // exception (EPortTimeout) passes unchanged, Address and Length keep their
    // values, and Data holds the bytes received before the failure from index
    // 0 on, the rest unchanged. A length above DataSize is refused with
    // ERangeError before anything is created or any port is touched.
    void Fetch(std::uint16_t address, std::uint16_t length);

    // The byte-swap rule: the index in Data of the byte shown at view position
    // `position`. With SwapBytes on it is position - 1 when Address + position
    // is odd and position + 1 when it is even (Address unsigned, full integer
    // width); off, it is position. A result outside [0, Length) means the
    // position has no byte. Results beyond the 32-bit range (only for
    // positions at its very ends) are held at its nearest end, which is never
    // a byte's index either.
    std::int32_t DataIndex(std::int32_t position) const;

    // Fills both grids from the block: hides them (hex, then character), sets
    // Columns to the hex grid's column count - 1, the hex grid's column 0 to
    // LabelColumnWidth pixels, both row counts to Length / Columns + 2, Rows to
    // the hex grid's row count - 1, writes every data cell, header and row
    // label, and shows them (hex, then character). With SwapBytes off, the hex
    // cells of positions that have a byte keep their text.
    // Grids that cannot hold a rendering (a hex grid of fewer than 2 columns,
    // or a character grid with fewer columns than the hex grid has data
    // columns) break the caller's contract: std::logic_error, with the grids,
    // Columns and Rows untouched.
    template <StringGrid Hex, StringGrid Chars> void ShowInGrids(Hex& hexGrid, Chars& charGrid);

    // Stores the code of `ch` as the byte of character grid cell (col, row) and
    // shows it in the hex grid's cell of the same byte (col + 1, row). A cell
    // without a byte (see TGridLayout::IndexAt) changes nothing. A hex grid narrower than the last
    // rendering's breaks the caller's contract: std::logic_error, nothing
    // stored.
    template <StringGrid Hex>
    void SetFromChar(char ch, std::int32_t col, std::int32_t row, Hex& hexGrid);

    // Stores HexPairToByte(text) as the byte of hex grid cell (col, row) and
    // shows it in character grid cell (col - 1, row). A cell without a byte
    // changes nothing. A character grid narrower than the last rendering's
    // breaks the caller's contract: std::logic_error, nothing stored.
    template <StringGrid Chars>
    void SetFromHex(std::string_view text, std::int32_t col, std::int32_t row, Chars& charGrid);

    // 16 * the value of the first character + the value of the second; later
    // characters are ignored, and a missing character counts as 0.
    static std::uint8_t HexPairToByte(std::string_view text);

    // 0-9 give 0 to 9, A-F and a-f give 10 to 15; every other character gives 0.
    static std::uint8_t HexDigitToValue(char ch);

    // The block's printable bytes (32 to 126) at view positions 0 to Length - 1,
    // in view order, with no separators.
    std::string GetText() const;

private:
    bool HoldsByte(std::int32_t index) const { return index >= 0 && index < Length; }
    // Raises std::logic_error when a hex grid of `hexColumns` columns (or a
    // character grid of one fewer) cannot take the cells of the last rendering,
    // if there was one.
    void RequireRenderedShape(int hexColumns, const char* operation) const;
};

} // namespace zembrit

#include "memblock/mem_block_grids.h"
