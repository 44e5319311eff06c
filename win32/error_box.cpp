#include "win32/error_box.h"

#include <vector>

namespace zembrit::win32 {

namespace {

// The text in UTF-16 for the box: UTF-8 where it is valid UTF-8, else the
// ANSI code page (Windows-1252 on the systems the program is made for).
std::wstring WideText(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    for (const UINT codePage : {static_cast<UINT>(CP_UTF8), static_cast<UINT>(CP_ACP)}) {
        const DWORD flags = codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
        const int length = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
        if (length > 0) {
            std::wstring wide(static_cast<std::size_t>(length), L'\0');
            MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), length);
            return wide;
        }
    }
    return std::wstring(text.begin(), text.end());
}

} // namespace

void ShowErrorBox(HWND parent, const std::string& text) {
    const std::wstring caption = WideText(kApplicationTitle);
    MessageBoxW(parent, WideText(text).c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

void ShowMessageBox(const std::string& text, UINT icon) {
    const std::wstring caption = WideText(kApplicationTitle);
    MessageBoxW(nullptr, WideText(text).c_str(), caption.c_str(), MB_OK | icon);
}

} // namespace zembrit::win32
