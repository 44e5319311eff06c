#include "win32/grid/ansi_text.h"

#include "window/character_set.h"

#include <cstdint>

namespace zembrit::win32 {

wchar_t AnsiToWide(char byte) {
    return static_cast<wchar_t>(window::CharOfByte(static_cast<std::uint8_t>(byte)));
}

std::optional<char> AnsiFromWide(wchar_t ch) {
    const std::optional<std::uint8_t> byte = window::ByteOfChar(static_cast<char16_t>(ch));
    if (!byte) {
        return std::nullopt;
    }
    return static_cast<char>(*byte);
}

std::wstring AnsiToWideText(std::string_view bytes) {
    std::wstring text(bytes.size(), L'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text[i] = AnsiToWide(bytes[i]);
    }
    return text;
}

std::string AnsiFromWideText(std::wstring_view text) {
    std::string bytes(text.size(), '?');
    for (std::size_t i = 0; i < text.size(); ++i) {
        // This tests for a match, not for a non-zero byte, so '\0' passes. A surrogate pair
        // matches nothing and becomes two '?'.
        if (const std::optional<char> byte = AnsiFromWide(text[i])) {
            bytes[i] = *byte;
        }
    }
    return bytes;
}

} // namespace zembrit::win32
