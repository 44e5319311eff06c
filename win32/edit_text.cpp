/*
 * Reads a control's text, and numbers from it through StrToInt.
 */
#include "win32/edit_text.h"

#include "app/number_rule.h"

namespace zembrit::win32 {

std::string WindowText(HWND control) {
    const int length = GetWindowTextLengthA(control);
    // One byte more than the length, because GetWindowTextA also writes a terminating null.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

std::int32_t NumberIn(HWND edit) {
    return StrToInt(WindowText(edit));
}

} // namespace zembrit::win32
