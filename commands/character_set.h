// The 8-bit character set of a window, as the workbench's rules need it: the
// character of each byte and the byte of each character. Each window hands
// in its own (both are Windows-1252), so that the rules stay free of any
// toolkit.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace zembrit::commands::workbench {

struct CharacterSet {
    std::function<char16_t(std::uint8_t byte)> charOf;
    // None for a character outside the set.
    std::function<std::optional<std::uint8_t>(char16_t ch)> byteOf;
};

// A character without a glyph of its own: the control codes U+0000 to U+001F
// and U+007F to U+009F.
constexpr bool IsControlCharacter(char16_t ch) {
    return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F);
}

} // namespace zembrit::commands::workbench
