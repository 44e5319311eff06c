// The bytes that a window's grids show, as the memory workbench works on
// them: a copy taken when a successful Read has filled the grids, which the
// user's edits in either grid update. A failed Read leaves the grids, and so
// this copy, on the block before, whatever the failed read has put into the
// window's block meanwhile; a byte counts as edited only when the user has
// changed it.
//
// It also keeps the history of the reads: which byte the last read changed
// against the read before, and which the user has edited since.
#pragma once

#include "memblock/grid_layout.h"
#include "memblock/mem_block.h"
#include "window/character_set.h"
#include "window/read_history.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace zembrit::window::workbench {

class TShownBlock {
public:
    // After each click on Read: when that Read has filled the grids (it
    // succeeded), the grids show `block` from now on, and its bytes become
    // the last read. Returns whether it did.
    bool AfterRead(bool gridsRefilled, const TMemBlock& block);

    // The user has edited byte `index` of `block` (in the window's block,
    // through either grid); an index that the grids do not show is ignored.
    void ByteEdited(std::int32_t index, const TMemBlock& block);

    // True once a successful Read has filled the grids.
    bool HasRead() const { return history_.HasRead(); }
    // Remote address of the first shown byte.
    std::uint16_t Address() const { return address_; }
    std::span<const std::uint8_t> Bytes() const { return bytes_; }

    // The index of the byte that the grid's cell (col, row) shows, -1 for
    // none (also a byte that the shown bytes do not hold).
    std::int32_t IndexOfCell(const TMemBlock& block, GridKind grid, std::int32_t col,
                             std::int32_t row) const;
    // What byte `index` is and was; Unchanged outside the shown bytes.
    ByteHistory Story(std::int32_t index) const;

    // The tooltip of the grid's cell (col, row): over a byte, several lines:
    // its address (as the row labels write it), the byte in hex, decimal and
    // binary, its character, and what it was where it changed. Over no byte:
    // kNoByteToolTip.
    std::u16string ToolTip(const TMemBlock& block, GridKind grid, std::int32_t col,
                           std::int32_t row, const CharacterSet& characters) const;

    // The hex dump of the shown bytes, as the tool's read prints it.
    std::string HexDump() const;
    // Save block as: writes the shown bytes to `file`, whole or not at all,
    // in the format of its extension as the tool's --output picks it (.bin
    // raw bytes, .hex Intel HEX, .srec and .s19 S-records, also .s28 and .s37,
    // .txt the hex dump; any other name raw bytes). Raises the file writer's
    // exception when the file cannot be written.
    void SaveAs(const std::filesystem::path& file) const;

private:
    std::uint16_t address_ = 0;
    std::vector<std::uint8_t> bytes_;
    TReadHistory history_;
};

// The tooltip's text for a byte at remote address `address` with `history`.
std::u16string ByteToolTip(std::uint32_t address, std::uint8_t byte, const ByteHistory& history,
                           const CharacterSet& characters);

} // namespace zembrit::window::workbench
