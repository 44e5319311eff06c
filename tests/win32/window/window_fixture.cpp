/*
 * Drives a real form on an emulated unit by posting input to its controls and then pumping the
 * queue, so a test can check the outcome once a helper returns. The click helpers work out a point
 * in client coordinates and end in ClickAt. SetText bypasses the queue and changes the control
 * directly, then pumps what follows.
 */
#include "tests/win32/window/window_fixture.h"

#include "win32/edit_text.h"
#include "win32/message_loop.h"

#include <commctrl.h>

namespace zembrit::test {

// "/tmp/a" becomes "Z:\tmp\a"; a path with no leading slash would be relative to the drive's
// current folder.
std::string HostPath(std::string_view unixPath) {
    std::string path = "Z:";
    for (const char ch : unixPath) {
        path += ch == '/' ? '\\' : ch;
    }
    return path;
}

// Members initialise in the header's order: emulated comes first because unit and form are both
// built from it.
Win32WindowTest::Win32WindowTest()
    : unit(*emulated.unit), form(std::make_unique<win32::TForm1>(emulated.machine())) {
    form->SetErrorReporter([this](HWND, const std::string& text) { errors.push_back(text); });
    ShowWindow(form->Handle(), SW_SHOW);
    SetForegroundWindow(form->Handle());
    SetFocus(form->PageControl1);
    Pump();
}

Win32WindowTest::~Win32WindowTest() {
    // The form goes before the last pump, so messages left by its destruction don't reach the next
    // test.
    form.reset();
    win32::PumpWaitingMessages(nullptr);
}

void Win32WindowTest::Pump() {
    // Twice: a message handled may post another.
    win32::PumpWaitingMessages(form->Handle());
    win32::PumpWaitingMessages(form->Handle());
}

void Win32WindowTest::ClickAt(HWND control, int x, int y) {
    const LPARAM point = MAKELPARAM(x, y);
    PostMessageA(control, WM_MOUSEMOVE, 0, point);
    PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, point);
    PostMessageA(control, WM_LBUTTONUP, 0, point);
    Pump();
}

void Win32WindowTest::Click(HWND control) {
    RECT rect;
    GetClientRect(control, &rect);
    ClickAt(control, rect.right / 2, rect.bottom / 2);
}

void Win32WindowTest::ShowPage(int index) {
    RECT tab;
    SendMessageA(form->PageControl1, TCM_GETITEMRECT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&tab));
    ClickAt(form->PageControl1, (tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
}

void Win32WindowTest::SetText(HWND edit, std::string_view text) {
    // The copy supplies the terminating null that a string_view may lack.
    SetWindowTextA(edit, std::string(text).c_str());
    Pump();
}

void Win32WindowTest::Key(UINT virtualKey) {
    HWND focus = GetFocus();
    // Repeat count 1 in the low word, scan code from bit 16: Return (scan 0x1C) gives 0x001C0001.
    // The release adds bits 30 and 31, for "was down" and "going up".
    const LPARAM down = 1 | (static_cast<LPARAM>(MapVirtualKeyA(virtualKey, 0)) << 16);
    PostMessageA(focus, WM_KEYDOWN, virtualKey, down);
    PostMessageA(focus, WM_KEYUP, virtualKey, down | (1LL << 30) | (1LL << 31));
    Pump();
}

void Win32WindowTest::Type(std::string_view characters) {
    for (const char ch : characters) {
        // The cast keeps bytes from 0x80 up from being sign-extended. Focus is read anew for each
        // byte, as handling one may move it.
        PostMessageA(GetFocus(), WM_CHAR, static_cast<unsigned char>(ch), 1);
        Pump();
    }
}

void Win32WindowTest::ClickCell(win32::TStringGrid& grid, int col, int row) {
    const RECT cell = CellRect(grid, col, row);
    ClickAt(grid.Handle(), (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
}

RECT Win32WindowTest::CellRect(const win32::TStringGrid& grid, int col, int row) {
    int x = 0;
    for (int c = 0; c < grid.FixedCols() && c < col; ++c) {
        x += grid.ColWidth(c) + 1;
    }
    for (int c = grid.LeftCol(); c < col; ++c) {
        x += grid.ColWidth(c) + 1;
    }
    const int rowHeight = grid.DefaultRowHeight();
    // With one fixed row and TopRow 3, row 4 has 1 + 4 - 3 = 2 rows above it; at height 18 it
    // starts at y = 2 * 19 = 38.
    const int rowsAbove = row < grid.FixedRows() ? row : grid.FixedRows() + row - grid.TopRow();
    const int y = rowsAbove * (rowHeight + 1);
    return RECT{x, y, x + grid.ColWidth(col), y + rowHeight};
}

std::string Win32WindowTest::Text(HWND control) {
    return win32::WindowText(control);
}

std::string Win32WindowTest::Screen() const {
    std::string screen;
    for (int row = 0; row < emulator::RemoteUnit::ScreenRows; ++row) {
        // Rows join without a separator, so a search can match across a row's end.
        screen += unit.ScreenRow(row);
    }
    return screen;
}

} // namespace zembrit::test
