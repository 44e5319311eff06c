/*
 * Compares two blocks over the addresses they share and lists the bytes that differ.
 */
#include "blockfile/byte_changes.h"

#include <algorithm>

namespace zembrit::blockfile {

std::vector<ByteChange> ChangedBytes(std::uint32_t beforeAddress,
                                     std::span<const std::uint8_t> before,
                                     std::uint32_t afterAddress,
                                     std::span<const std::uint8_t> after) {
    const std::uint64_t first = std::max(beforeAddress, afterAddress);
    // With four bytes at 0x10 and four at 0x12, first is 0x12 and end 0x14, so before[2] and
    // before[3] meet after[0] and after[1]. Blocks that share no address give end <= first and no
    // changes.
    const std::uint64_t end = std::min(std::uint64_t{beforeAddress} + before.size(),
                                       std::uint64_t{afterAddress} + after.size());
    std::vector<ByteChange> changes;
    for (std::uint64_t address = first; address < end; ++address) {
        const std::uint8_t was = before[address - beforeAddress];
        const std::uint8_t now = after[address - afterAddress];
        if (was != now) {
            changes.push_back({static_cast<std::uint32_t>(address), was, now});
        }
    }
    return changes;
}

} // namespace zembrit::blockfile
