// What the window takes from its edit boxes: the whole text as 8-bit
// characters of the ANSI code page (Windows-1252), and numbers by the one
// number rule.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace zembrit::win32 {

// The control's whole text in the ANSI code page.
std::string WindowText(HWND control);

// The box's whole text read by the number rule; raises EConvertError quoting
// the text.
std::int32_t NumberIn(HWND edit);

} // namespace zembrit::win32
