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
    // The one line goes in by pieces appended at the end: an edit control
    // that wraps lines (Wine's does so) lays a long paragraph out anew from
    // each wrapped line to the paragraph's end, so one text of 34,000
    // characters costs it the square of its lines, while each piece costs
    // only the lines from the last one on. The text, the place of the caret
    // (its start) and the first line in sight end as a whole text set at
    // once leaves them.
    constexpr std::size_t kPiece = 2048;
    const HWND memo = boxes_.memo;
    SetWindowTextA(memo, "");
    // The pieces may together pass the limit of what the user can type; the
    // limit is kept for the user.
    const LRESULT limit = SendMessageA(memo, EM_GETLIMITTEXT, 0, 0);
    SendMessageA(memo, EM_SETLIMITTEXT, 0, 0);
    std::string piece;
    for (std::size_t at = 0; at < text.size(); at += kPiece) {
        piece.assign(text.substr(at, kPiece));
        const LRESULT end = GetWindowTextLengthA(memo);
        SendMessageA(memo, EM_SETSEL, static_cast<WPARAM>(end), end);
        SendMessageA(memo, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(piece.c_str()));
    }
    SendMessageA(memo, EM_SETLIMITTEXT, static_cast<WPARAM>(limit), 0);
    SendMessageA(memo, EM_SETSEL, 0, 0);
    SendMessageA(memo, EM_SCROLLCARET, 0, 0);
    ShowWindow(memo, SW_SHOW);
}

} // namespace zembrit::win32
