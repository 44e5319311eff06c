#include "window/shown_block.h"

#include "blockfile/block_format.h"
#include "blockfile/hex_dump.h"
#include "commands/save_in_format.h"
#include "memblock/cell_format.h"
#include "platform/files/output_file.h"
#include "window/workbench_format.h"
#include "window/workbench_texts.h"

#include <optional>

namespace zembrit::window::workbench {

bool TShownBlock::AfterRead(bool gridsRefilled, const TMemBlock& block) {
    if (!gridsRefilled) {
        return false;
    }
    address_ = block.Address;
    bytes_.assign(block.Data.begin(), block.Data.begin() + block.Length);
    history_.Record(address_, bytes_);
    return true;
}

void TShownBlock::ByteEdited(std::int32_t index, const TMemBlock& block) {
    if (index < 0 || static_cast<std::size_t>(index) >= bytes_.size()) {
        return;
    }
    bytes_[static_cast<std::size_t>(index)] = block.Data[static_cast<std::size_t>(index)];
}

std::int32_t TShownBlock::IndexOfCell(const TMemBlock& block, GridKind grid, std::int32_t col,
                                      std::int32_t row) const {
    const std::optional<std::int32_t> index = TGridLayout(block).IndexAt(grid, col, row);
    return index && static_cast<std::size_t>(*index) < bytes_.size() ? *index : -1;
}

ByteHistory TShownBlock::Story(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= bytes_.size()) {
        return {};
    }
    return history_.Of(static_cast<std::size_t>(index), bytes_[static_cast<std::size_t>(index)]);
}

std::u16string TShownBlock::ToolTip(const TMemBlock& block, GridKind grid, std::int32_t col,
                                    std::int32_t row, const CharacterSet& characters) const {
    const std::int32_t index = IndexOfCell(block, grid, col, row);
    if (index < 0) {
        return std::u16string(kNoByteToolTip);
    }
    return ByteToolTip(std::uint32_t{address_} + static_cast<std::uint32_t>(index),
                       bytes_[static_cast<std::size_t>(index)], Story(index), characters);
}

std::string TShownBlock::HexDump() const {
    return blockfile::HexDumpText(address_, bytes_);
}

void TShownBlock::SaveAs(const std::filesystem::path& file) const {
    // The tool's --output rule and writer: the extension picks the format.
    platform::OutputFile output(file);
    commands::SaveBlock(output, blockfile::FormatOf(file, std::nullopt), address_, bytes_);
}

std::u16string ByteToolTip(std::uint32_t address, std::uint8_t byte, const ByteHistory& history,
                           const CharacterSet& characters) {
    CellTextBuffer buffer;
    const std::string_view label = RowLabelText(address, buffer);
    std::u16string text = u"Address " + std::u16string(label.begin(), label.end());
    text += u"\nByte " + Utf16Hex(byte, 2) + u" hex, " + Utf16Decimal(byte) + u" decimal, " +
            Utf16Binary(byte) + u" binary";
    const char16_t ch = characters.charOf(byte);
    text += IsControlCharacter(ch) ? std::u16string(u"\nCharacter: control code")
                                   : u"\nCharacter: " + std::u16string(1, ch);
    switch (history.story) {
    case ByteStory::ChangedByRead:
        text += u"\nwas " + Utf16Hex(history.was, 2) + u" at the previous read";
        break;
    case ByteStory::EditedLocally:
        text += u"\nedited, was " + Utf16Hex(history.was, 2) + u" at the read";
        break;
    case ByteStory::Unchanged:
        break;
    }
    return text;
}

} // namespace zembrit::window::workbench
