// The grid's 8-bit character set: a byte is a character of the Windows-1252
// code page, whatever the system's ANSI code page is. Conversion goes through
// the system's own table of code page 1252.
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
