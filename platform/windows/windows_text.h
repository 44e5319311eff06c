// Texts from the Win32 API for messages: wide strings in UTF-8, and the
// system's words for an error code. Windows only.
#pragma once

#include <windows.h>

#include <string>

namespace zembrit::platform {

// `text` in UTF-8.
std::string Utf8(const std::wstring& text);

// The system's words for the error `error` (FormatMessage), without the
// closing full stop; "system error N" when the system has none.
std::string SystemMessage(DWORD error);

} // namespace zembrit::platform
