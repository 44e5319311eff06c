// Which bytes count as printable characters: the blank (32) to the tilde
// (126). The block's text keeps these and drops every other byte.
#pragma once

#include <cstdint>

namespace zembrit {

constexpr bool IsPrintable(std::uint8_t byte) {
    return byte >= 32 && byte <= 126;
}

} // namespace zembrit
