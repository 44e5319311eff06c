// Hex numbers as text, both ways: the hex digits a user may type (0-9, A-F
// and a-f), wherever a hex number or byte is read; and the one way the
// program writes a number in hex: upper case unless asked otherwise,
// zero-padded to a number of digits. Prefixes ("0x", "$", "\x") are the
// caller's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zembrit {

// The digit's value, 0 to 15; -1 for a character that is no hex digit.
constexpr int HexDigitValue(char ch) {
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    if (ch >= 'A' && ch <= 'F') {
        return ch - 'A' + 10;
    }
    if (ch >= 'a' && ch <= 'f') {
        return ch - 'a' + 10;
    }
    return -1;
}

constexpr bool IsHexDigit(char ch) {
    return HexDigitValue(ch) >= 0;
}

// The digits in the order of their values.
inline constexpr std::string_view kHexDigits = "0123456789ABCDEF";
inline constexpr std::string_view kLowerHexDigits = "0123456789abcdef";

enum class HexLetters { Upper, Lower };

// The fewest digits of an address as the grids' row labels, the hex dump and
// the block files' messages write it: 0x400 gives "000400".
inline constexpr std::size_t kAddressDigits = 6;

// The most digits a number takes (a 64-bit one).
inline constexpr std::size_t kMaxHexDigits = 16;

// Writes `value` in hex at `out`, zero-padded to at least `minDigits` digits
// (at most kMaxHexDigits), and returns the number of characters written.
// Allocates nothing: safe in a signal handler.
constexpr std::size_t WriteHex(char* out, std::uint64_t value, std::size_t minDigits,
                               HexLetters letters = HexLetters::Upper) {
    const std::string_view digits = letters == HexLetters::Upper ? kHexDigits : kLowerHexDigits;
    std::size_t count = 1;
    while (count < kMaxHexDigits && (value >> (4 * count)) != 0) {
        ++count;
    }
    if (count < minDigits) {
        count = minDigits < kMaxHexDigits ? minDigits : kMaxHexDigits;
    }
    for (std::size_t i = 0; i < count; ++i) {
        out[count - 1 - i] = digits[(value >> (4 * i)) & 0xF];
    }
    return count;
}

// `value` in upper-case hex, at least `minDigits` digits: HexText(0x378) is
// "378", HexText(10, 2) "0A".
inline std::string HexText(std::uint64_t value, std::size_t minDigits = 1) {
    char digits[kMaxHexDigits];
    return std::string(digits, WriteHex(digits, value, minDigits));
}

// A byte as two digits: "0A".
inline std::string ByteHex(std::uint8_t byte) {
    return HexText(byte, 2);
}

// A 16-bit address as four digits: "0378".
inline std::string AddressHex(std::uint16_t address) {
    return HexText(address, 4);
}

} // namespace zembrit
