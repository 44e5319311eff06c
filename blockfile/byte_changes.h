// Bytes whose value differs between two blocks at the same address: what a
// new read changed against the one before, or how the remote unit differs
// from a file.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zembrit::blockfile {

struct ByteChange {
    std::uint32_t address = 0;
    std::uint8_t before = 0;
    std::uint8_t after = 0;
    bool operator==(const ByteChange&) const = default;
};

// For each address that both blocks cover (`before` from `beforeAddress` on,
// `after` from `afterAddress` on; addresses not reduced to 16 bits), in
// increasing order, the two bytes where they differ.
std::vector<ByteChange> ChangedBytes(std::uint32_t beforeAddress,
                                     std::span<const std::uint8_t> before,
                                     std::uint32_t afterAddress,
                                     std::span<const std::uint8_t> after);

} // namespace zembrit::blockfile
