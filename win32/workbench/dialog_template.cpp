#include "win32/workbench/dialog_template.h"

namespace zembrit::win32::workbench {

namespace {

// The count of items: the WORD after the two DWORDs of the styles.
constexpr std::size_t kItemCountAt = 4;

} // namespace

TDialogTemplate::TDialogTemplate(const std::wstring& title, short width, short height) {
    DoubleWord(DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    DoubleWord(0); // extended style
    Word(0);       // items, counted by Add
    Word(0);       // x
    Word(0);       // y
    Word(static_cast<WORD>(width));
    Word(static_cast<WORD>(height));
    Word(0); // no menu
    Word(0); // the dialog class
    Text(title);
    Word(8); // points
    Text(L"MS Shell Dlg");
}

void TDialogTemplate::Add(WORD itemClass, DWORD style, int id, const std::wstring& text, short x,
                          short y, short width, short height) {
    AlignToDoubleWord();
    DoubleWord(style | WS_CHILD | WS_VISIBLE);
    DoubleWord(0); // extended style
    Word(static_cast<WORD>(x));
    Word(static_cast<WORD>(y));
    Word(static_cast<WORD>(width));
    Word(static_cast<WORD>(height));
    Word(static_cast<WORD>(id));
    Word(0xFFFF);
    Word(itemClass);
    Text(text);
    Word(0); // no creation data
    ++words_[kItemCountAt];
}

void TDialogTemplate::DoubleWord(DWORD value) {
    Word(LOWORD(value));
    Word(HIWORD(value));
}

void TDialogTemplate::Text(const std::wstring& text) {
    for (const wchar_t ch : text) {
        Word(static_cast<WORD>(ch));
    }
    Word(0);
}

void TDialogTemplate::AlignToDoubleWord() {
    if (words_.size() % 2 != 0) {
        Word(0);
    }
}

} // namespace zembrit::win32::workbench
