#include "memblock/mem_block.h"

#include "memblock/grid_layout.h"
#include "platform/hex_text.h"
#include "platform/printable.h"
#include "remote/errors.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace zembrit {

namespace {

// Points the block's Remote at the object of the fetch in progress, and
// back at nothing when the fetch ends, also when it fails.
class RemoteInProgress {
public:
    RemoteInProgress(TRemote64*& field, TRemote64& remote) : field_(field) { field_ = &remote; }
    RemoteInProgress(const RemoteInProgress&) = delete;
    RemoteInProgress& operator=(const RemoteInProgress&) = delete;
    ~RemoteInProgress() { field_ = nullptr; }

private:
    TRemote64*& field_;
};

} // namespace

std::unique_ptr<TMemBlock> TMemBlock::Create() {
    return std::make_unique<TMemBlock>();
}

std::unique_ptr<TMemBlock> TMemBlock::Create(platform::Machine& machine) {
    auto block = Create();
    block->Machine = &machine;
    return block;
}

void TMemBlock::Fetch(std::uint16_t address, std::uint16_t length) {
    if (length > DataSize) {
        throw ERangeError("Length " + std::to_string(length) + " is larger than the block's " +
                          std::to_string(DataSize) + " bytes");
    }
    {
        const std::unique_ptr<TRemote64> remote =
            Machine != nullptr ? std::make_unique<TRemote64>(*Machine) : TRemote64::Create();
        // Declared after remote and so destroyed before it: the Remote field is null again by the
        // time the object it pointed to is deleted.
        const RemoteInProgress inProgress(Remote, *remote);
        remote->Reset();
        remote->ReadMemory(Data, address, length);
    } // the remote object, and its link, are released here on every path
    Address = address;
    Length = length;
}

// With SwapBytes on and Address 0x1000, positions 0 and 1 give indexes 1 and 0. With Address
// 0x1001, position 0 gives -1, which is no byte, and position 1 gives 2.
std::int32_t TMemBlock::DataIndex(std::int32_t position) const {
    if (!SwapBytes) {
        return position;
    }
    // Only the lowest bit of the sum matters: it is the XOR of the lowest bits.
    const bool sumIsOdd = ((Address ^ static_cast<std::uint32_t>(position)) & 1u) != 0;
    // Worked out in 64 bits because one step beyond either end of the 32-bit range would overflow
    // a signed 32-bit integer.
    const std::int64_t index = std::int64_t{position} + (sumIsOdd ? -1 : 1);
    if (index > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (index < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(index);
}

void TMemBlock::RequireRenderedShape(int hexColumns, const char* operation) const {
    if (Columns > 0 && TGridLayout::BytesPerRow(hexColumns) < Columns) {
        throw std::logic_error(std::string(operation) + ": a grid of " +
                               std::to_string(TGridLayout::BytesPerRow(hexColumns)) +
                               " byte columns after a rendering of " + std::to_string(Columns));
    }
}

std::uint8_t TMemBlock::HexPairToByte(std::string_view text) {
    const std::uint8_t high = text.size() > 0 ? HexDigitToValue(text[0]) : 0;
    const std::uint8_t low = text.size() > 1 ? HexDigitToValue(text[1]) : 0;
    return static_cast<std::uint8_t>(high * 16 + low);
}

// A result of 0 does not tell a bad character from the digit 0, so callers that care, such as
// StoreHexEdit, test the digits first.
std::uint8_t TMemBlock::HexDigitToValue(char ch) {
    const int value = HexDigitValue(ch);
    return static_cast<std::uint8_t>(value < 0 ? 0 : value);
}

// Walks view positions, not indexes, so swapped bytes come out in the order shown: with an even
// Address, stored "AB" gives "BA". Positions that map outside the block are skipped.
std::string TMemBlock::GetText() const {
    std::string text;
    text.reserve(Length);
    for (std::int32_t d = 0; d < Length; ++d) {
        const std::int32_t i = DataIndex(d);
        if (!HoldsByte(i)) {
            continue;
        }
        const std::uint8_t byte = Data[static_cast<std::size_t>(i)];
        if (IsPrintable(byte)) {
            text.push_back(static_cast<char>(byte));
        }
    }
    return text;
}

} // namespace zembrit
