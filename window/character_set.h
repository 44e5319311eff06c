// The 8-bit character set of everything a window shows and takes: a byte is
// a character code of the Windows ANSI code page, Windows-1252, whatever the
// system's own code page is.
//
// Bytes 0x00 to 0x7F and 0xA0 to 0xFF are the Unicode characters of the same
// code; 0x80 to 0x9F are the code page's typographic characters ("€" for
// 0x80, "œ" for 0x9C). The five codes the code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) stand for the Unicode characters of the same code,
// so every byte has a character and every byte comes back from its
// character. A character outside the set has no byte.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace zembrit::window {

// The character of each byte, as UTF-16 code units.
inline constexpr std::array<char16_t, 256> kWindows1252 = [] {
    std::array<char16_t, 256> table{};
    for (int code = 0; code < 256; ++code) {
        table[static_cast<std::size_t>(code)] = static_cast<char16_t>(code);
    }
    constexpr char16_t k80To9F[32] = {
        u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
        u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
        u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
        u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178'};
    for (int i = 0; i < 32; ++i) {
        table[static_cast<std::size_t>(0x80 + i)] = k80To9F[i];
    }
    return table;
}();

// The character that a byte stands for.
constexpr char16_t CharOfByte(std::uint8_t byte) {
    return kWindows1252[byte];
}

// The byte of a character; none for a character outside the set.
std::optional<std::uint8_t> ByteOfChar(char16_t ch);

// A character without a glyph of its own: the control codes U+0000 to U+001F
// and U+007F to U+009F (the last ones are what the five undefined codes stand
// for). Every view shows such a character as a control (the grids as a dim
// mark, the tooltips as "control code"), never as itself.
constexpr bool IsControlCharacter(char16_t ch) {
    return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F);
}

// The same rule for a byte.
constexpr bool IsControlByte(std::uint8_t byte) {
    return IsControlCharacter(CharOfByte(byte));
}

} // namespace zembrit::window

namespace zembrit::window::workbench {

// A character set as the workbench's rules take it: the character of each
// byte and the byte of each character. The windows hand in WindowCharacters();
// the rules' own tests hand in a set of their own.
struct CharacterSet {
    std::function<char16_t(std::uint8_t byte)> charOf;
    // None for a character outside the set.
    std::function<std::optional<std::uint8_t>(char16_t ch)> byteOf;
};

// Windows-1252, as above.
const CharacterSet& WindowCharacters();

} // namespace zembrit::window::workbench
