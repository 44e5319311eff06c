// What the block's bytes were before: at the previous successful read and at
// the last one. For each byte of the last read it tells whether that read
// changed it against the read before (at the same remote address) or a local
// edit has changed it since.
//
// Remote addresses are 16 bits wide: a block that runs past 0xFFFF goes on at
// 0x0000, and a byte is compared with the previous read's byte at the same
// 16-bit address.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zembrit {

enum class ByteStory {
    Unchanged,     // as read, and as the read before had it (or it did not cover it)
    ChangedByRead, // the last read brought another value than the read before
    EditedLocally, // differs from the value of the last read
};

struct ByteHistory {
    ByteStory story = ByteStory::Unchanged;
    // The value at the previous read (ChangedByRead) or at the last read
    // (EditedLocally); 0 for Unchanged.
    std::uint8_t was = 0;
    bool operator==(const ByteHistory&) const = default;
};

class TReadHistory {
public:
    // A successful read of `bytes` from remote address `address` on. The read
    // that was the last one becomes the previous one.
    void Record(std::uint16_t address, std::span<const std::uint8_t> bytes);

    // True once a read has been recorded.
    bool HasRead() const { return last_.has_value(); }

    // The story of byte `index` of the last read, which now holds `now`. A
    // local edit outweighs a change by the read. An index outside the last
    // read, or no read yet, gives Unchanged.
    ByteHistory Of(std::size_t index, std::uint8_t now) const;

private:
    struct Read {
        std::uint16_t address = 0;
        std::vector<std::uint8_t> bytes;
    };
    std::optional<Read> last_;
    std::optional<Read> previous_;
};

} // namespace zembrit
