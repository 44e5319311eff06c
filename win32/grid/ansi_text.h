// The window's 8-bit character set (window/character_set.h: Windows-1252,
// whatever the system's ANSI code page is) in Win32's UTF-16 characters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zembrit::win32 {

// The UTF-16 character that a byte stands for.
wchar_t AnsiToWide(char byte);

// The byte of a UTF-16 character; none for a character outside the code page.
std::optional<char> AnsiFromWide(wchar_t ch);

// A byte text as UTF-16, one character for each byte, '\0' included.
std::wstring AnsiToWideText(std::string_view bytes);

// A UTF-16 text as bytes; a character outside the code page becomes '?'.
std::string AnsiFromWideText(std::wstring_view text);

} // namespace zembrit::win32
