// Numbers on the command line: the number rule with "0x" beside "$", keeping
// the low bits that the destination holds.
#pragma once

#include "app/number_rule.h"

#include <cstdint>
#include <string_view>

namespace zembrit::cli {

// A screen position or a character: the low 8 bits.
inline std::uint8_t Low8(std::string_view text) {
    return static_cast<std::uint8_t>(CommandLineStrToInt(text) & 0xFF);
}

// An address or a length: the low 16 bits.
inline std::uint16_t Low16(std::string_view text) {
    return static_cast<std::uint16_t>(CommandLineStrToInt(text) & 0xFFFF);
}

} // namespace zembrit::cli
