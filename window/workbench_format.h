// Numbers in the workbench's UTF-16 texts: upper-case hex, zero-padded, and
// decimal and binary.
#pragma once

#include <cstdint>
#include <string>

namespace zembrit::window::workbench {

// `value` in upper-case hex with at least `digits` digits: (10, 2) gives "0A".
std::u16string Utf16Hex(std::uint32_t value, int digits);
// "$" and four hex digits: 0x100 gives "$0100".
std::u16string Utf16Address(std::uint16_t address);
std::u16string Utf16Decimal(std::uint32_t value);
// The eight bits of a byte: 5 gives "00000101".
std::u16string Utf16Binary(std::uint8_t byte);

} // namespace zembrit::window::workbench
