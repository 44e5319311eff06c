/*
 * Converts between bytes and UTF-16 through one 256-entry table, which is built on first use and
 * then only read. Byte to character is an index into it, character to byte a search through it.
 * The text functions apply these one element at a time, so a text keeps its length both ways.
 */
#include "win32/grid/ansi_text.h"

#include <windows.h>

#include <array>

namespace zembrit::win32 {
namespace {

constexpr UINT kCodePage = 1252;

const std::array<wchar_t, 256>& Table() {
    static const std::array<wchar_t, 256> table = [] {
        std::array<wchar_t, 256> built{};
        for (int code = 0; code < 256; ++code) {
            const char byte = static_cast<char>(code);
            wchar_t wide = static_cast<wchar_t>(code);
            if (MultiByteToWideChar(kCodePage, 0, &byte, 1, &wide, 1) != 1) {
                wide = static_cast<wchar_t>(code);
            }
            built[static_cast<std::size_t>(code)] = wide;
        }
        return built;
    }();
    return table;
}

} // namespace

wchar_t AnsiToWide(char byte) {
    // The cast puts byte 0x80 at index 128; where char is signed, the plain value would index
    // below zero.
    return Table()[static_cast<unsigned char>(byte)];
}

std::optional<char> AnsiFromWide(wchar_t ch) {
    // The table is small: a search keeps the two directions one mapping.
    const auto& table = Table();
    for (std::size_t code = 0; code < table.size(); ++code) {
        if (table[code] == ch) {
            return static_cast<char>(code);
        }
    }
    return std::nullopt;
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
