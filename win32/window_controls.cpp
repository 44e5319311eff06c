#include "win32/window_controls.h"

#include "win32/edit_text.h"

namespace zembrit::win32 {

HWND TWindowControls::Edit(window::EditBox box) const {
    using window::EditBox;
    switch (box) {
    case EditBox::PrintX:
        return boxes_.printX;
    case EditBox::PrintY:
        return boxes_.printY;
    case EditBox::PrintString:
        return boxes_.printString;
    case EditBox::Fill:
        return boxes_.fill;
    case EditBox::ReadAddress:
        return boxes_.readAddress;
    case EditBox::ReadLength:
        return boxes_.readLength;
    }
    return nullptr;
}

std::string TWindowControls::EditText(window::EditBox box) const {
    return WindowText(Edit(box));
}

std::int32_t TWindowControls::NumberIn(window::EditBox box) const {
    return win32::NumberIn(Edit(box));
}

void TWindowControls::ShowBlockText(std::string_view text) {
    const std::string line(text);
    SetWindowTextA(boxes_.memo, "");
    SetWindowTextA(boxes_.memo, line.c_str());
    ShowWindow(boxes_.memo, SW_SHOW);
}

} // namespace zembrit::win32
