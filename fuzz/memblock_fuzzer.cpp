// Fuzzes the memory block: a random block rendered into grids of random
// shape, edited from random cells (placeholder cells and cells outside the
// grids included), and turned into text. Nothing outside Data may change, no
// byte outside Data[0, Length) may be shown or taken into the text, and the
// grids must refuse no write (TextGrid raises on a cell outside the grid).
#include "memblock/grid_layout.h"
#include "memblock/mem_block.h"
#include "window/text_grid.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() << 8 | Byte()); }
    std::int32_t Int() {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(Word()) << 16 | Word());
    }
    bool Done() const { return pos_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zembrit;
    Input in(data, size);
    auto block = TMemBlock::Create();
    block->SwapBytes = (in.Byte() & 1) != 0;
    block->Address = in.Word();
    block->Length = static_cast<std::uint16_t>(in.Word() % (TMemBlock::DataSize + 1));
    // Bytes inside the block from the input; bytes behind it marked, so that
    // showing one of them is visible.
    for (std::int32_t i = 0; i < TMemBlock::DataSize; ++i) {
        block->Data[i] = i < block->Length ? in.Byte() : 0xEE;
    }
    const int hexColumns = in.Byte() % 40;
    const int charColumns = std::max(0, hexColumns - 1 + (in.Byte() % 3 == 0 ? 1 : 0));
    TextGrid hex(hexColumns, 2);
    TextGrid chars(charColumns, 2);
    // Grids that cannot hold a rendering are refused loudly, and nothing changes.
    const bool fits = hexColumns >= 2 && charColumns >= hexColumns - 1;
    try {
        block->ShowInGrids(hex, chars);
        Require(fits);
    } catch (const std::logic_error&) {
        Require(!fits && block->Columns == 0 && hex == TextGrid(hexColumns, 2) &&
                chars == TextGrid(charColumns, 2));
        return 0;
    }

    // No cell shows a marked byte: a cell that shows a byte shows one from the block.
    const auto address = block->Address;
    const auto length = block->Length;
    const auto swap = block->SwapBytes;
    for (int row = 1; row < chars.RowCount() && block->Columns > 0; ++row) {
        for (int col = 0; col < block->Columns; ++col) {
            const auto index = TGridLayout(*block).IndexAt(GridKind::Chars, col, row).value_or(-1);
            Require(index == -1 || (index >= 0 && index < length));
            if (index == -1) {
                Require(chars.Cell(col, row) == "**");
            }
        }
    }

    while (!in.Done()) {
        const int kind = in.Byte() % 2;
        const std::int32_t col = in.Byte() % 2 ? in.Int() : in.Byte() % 20;
        const std::int32_t row = in.Byte() % 2 ? in.Int() : in.Byte() % 40;
        const auto before = block->Data;
        std::int32_t changed = -1;
        if (kind == 0) {
            changed = TGridLayout(*block).IndexAt(GridKind::Chars, col, row).value_or(-1);
            block->SetFromChar(static_cast<char>(in.Byte()), col, row, hex);
        } else {
            changed = TGridLayout(*block).IndexAt(GridKind::Hex, col, row).value_or(-1);
            const char text[3] = {static_cast<char>(in.Byte()), static_cast<char>(in.Byte()), ' '};
            block->SetFromHex(std::string_view(text, in.Byte() % 4), col, row, chars);
        }
        // Only the byte of the edited cell may differ.
        const std::size_t cut = changed < 0 ? before.size() : static_cast<std::size_t>(changed);
        Require(std::memcmp(before.data(), block->Data.data(), cut) == 0);
        if (cut < before.size()) {
            Require(std::memcmp(before.data() + cut + 1, block->Data.data() + cut + 1,
                                before.size() - cut - 1) == 0);
        }
        Require(changed < length);
        Require(block->Address == address && block->Length == length && block->SwapBytes == swap);
    }

    const std::string text = block->GetText();
    Require(text.size() <= length);
    for (char c : text) {
        Require(c >= 32 && c <= 126);
    }
    for (std::int32_t i = length; i < TMemBlock::DataSize; ++i) {
        Require(block->Data[i] == 0xEE);
    }
    return 0;
}
