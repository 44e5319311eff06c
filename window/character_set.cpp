#include "window/character_set.h"

namespace zembrit::window {
namespace {

// The byte of each character from 0x0100 on that the set holds; the
// characters below 0x0100 are their own byte or not in the set.
struct HighCharacter {
    char16_t ch;
    std::uint8_t byte;
};

constexpr std::array<HighCharacter, 27> kHighCharacters = [] {
    std::array<HighCharacter, 27> high{};
    std::size_t n = 0;
    for (int byte = 0x80; byte < 0xA0; ++byte) {
        const char16_t ch = kWindows1252[static_cast<std::size_t>(byte)];
        if (ch > 0xFF) {
            high[n++] = {ch, static_cast<std::uint8_t>(byte)};
        }
    }
    return high;
}();

} // namespace

std::optional<std::uint8_t> ByteOfChar(char16_t ch) {
    if (ch <= 0xFF) {
        // A code of 0x80 to 0x9F is its own byte only where the code page
        // leaves that byte undefined.
        if (kWindows1252[ch] != ch) {
            return std::nullopt;
        }
        return static_cast<std::uint8_t>(ch);
    }
    for (const HighCharacter& high : kHighCharacters) {
        if (high.ch == ch) {
            return high.byte;
        }
    }
    return std::nullopt;
}

namespace workbench {

const CharacterSet& WindowCharacters() {
    static const CharacterSet characters{CharOfByte, ByteOfChar};
    return characters;
}

} // namespace workbench
} // namespace zembrit::window
