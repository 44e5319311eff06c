#include "window/read_history.h"

namespace zembrit {

void TReadHistory::Record(std::uint16_t address, std::span<const std::uint8_t> bytes) {
    previous_ = std::move(last_);
    last_ = Read{address, {bytes.begin(), bytes.end()}};
}

ByteHistory TReadHistory::Of(std::size_t index, std::uint8_t now) const {
    if (!last_ || index >= last_->bytes.size()) {
        return {};
    }
    const std::uint8_t read = last_->bytes[index];
    if (now != read) {
        return {ByteStory::EditedLocally, read};
    }
    if (!previous_) {
        return {};
    }
    // The offset of the same 16-bit remote address in the previous read.
    const auto remote = static_cast<std::uint16_t>(last_->address + index);
    const auto offset = static_cast<std::uint16_t>(remote - previous_->address);
    if (offset >= previous_->bytes.size()) {
        return {};
    }
    const std::uint8_t was = previous_->bytes[offset];
    if (was != read) {
        return {ByteStory::ChangedByRead, was};
    }
    return {};
}

} // namespace zembrit
