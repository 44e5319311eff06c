// Test blocks: bytes that hold every value, at any address.
#pragma once

#include "blockfile/byte_runs.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zembrit::blockfile::test {

// `length` bytes that run through every value in a scrambled order.
inline std::vector<std::uint8_t> Pattern(std::size_t length, unsigned seed = 1) {
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 167 + (i >> 8) * 29 + seed * 71);
    }
    return bytes;
}

inline std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// The runs of one block; none for an empty one.
inline ByteRuns OneRun(std::uint32_t address, std::vector<std::uint8_t> bytes) {
    if (bytes.empty()) {
        return {};
    }
    return {{address, std::move(bytes)}};
}

} // namespace zembrit::blockfile::test
