/*
 * Builds hidden host windows with a string grid inside and drives them with the messages that keys
 * and clicks produce. Hosts come from MakeHost, which registers the window class on first use and
 * throws when that or the creation fails; one is shared for the whole run, while a TGridWindow
 * destroys its own. PressKey, TypeChar and ClickAt send straight to the window procedure and
 * return when it is done, whereas PressKeyThroughLoop posts to the queue and pumps it.
 */
#include "tests/win32/grid/grid_window.h"

#include <imm.h>

#include <stdexcept>
#include <string>

namespace zembrit::win32::test {
namespace {

constexpr wchar_t kHostClass[] = L"ZembritGridTestHost";

void RegisterHost() {
    // The static registers once, since a second RegisterClassExW under the same name would fail. A
    // failure is remembered too, so each later call throws.
    static const bool registered = [] {
        // No input method windows: under Wine they start COM's RPC service,
        // which may take ten seconds to fail on a test machine.
        ImmDisableIME(static_cast<DWORD>(-1));
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kHostClass;
        return RegisterClassExW(&wc) != 0;
    }();
    if (!registered) {
        throw std::runtime_error("the test host window class cannot be registered");
    }
}

HWND MakeHost() {
    RegisterHost();
    const HWND window = CreateWindowExW(0, kHostClass, L"grid test", WS_OVERLAPPEDWINDOW, 0, 0, 400,
                                        300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) {
        throw std::runtime_error("the test host window cannot be created (error " +
                                 std::to_string(GetLastError()) +
                                 "); under Wine, set DISPLAY to an X server such as Xvfb");
    }
    return window;
}

} // namespace

HWND SharedHostWindow() {
    static const HWND host = MakeHost();
    return host;
}

TGridWindow::TGridWindow() {
    window_ = MakeHost();
    RECT client;
    GetClientRect(window_, &client);
    grid_ = std::make_unique<TStringGrid>(window_, 100, 0, 0, client.right, client.bottom);
}

TGridWindow::~TGridWindow() {
    // The grid goes first: DestroyWindow also destroys child windows, which would leave the grid
    // object holding a dead handle.
    grid_.reset();
    DestroyWindow(window_);
}

std::unique_ptr<TGridWindow> HexShapedGrid(int rows) {
    auto window = std::make_unique<TGridWindow>();
    TStringGrid& grid = window->Grid();
    grid.SetColCount(17);
    grid.SetRowCount(rows);
    grid.SetFixedCols(1);
    grid.SetFixedRows(1);
    grid.SetDefaultColWidth(21);
    grid.SetDefaultRowHeight(16);
    grid.Show();
    return window;
}

void PressKey(HWND target, UINT virtualKey) {
    SendMessageW(target, WM_KEYDOWN, virtualKey, 1);
    SendMessageW(target, WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u));
}

void TypeChar(HWND target, wchar_t ch) {
    SendMessageW(target, WM_CHAR, static_cast<WPARAM>(ch), 1);
}

void PressKeyThroughLoop(HWND target, UINT virtualKey) {
    // Bits 0 to 15 hold the repeat count, here 1, and bits 16 to 23 the scan code. The release
    // adds bit 30, key was down, and bit 31, key is going up.
    const LPARAM down = 1 | (static_cast<LPARAM>(MapVirtualKeyW(virtualKey, 0)) << 16);
    PostMessageW(target, WM_KEYDOWN, virtualKey, down);
    PostMessageW(target, WM_KEYUP, virtualKey, down | (1LL << 30) | (1LL << 31));
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

THeldKey::THeldKey(int virtualKey) : key_(virtualKey) {
    BYTE state[256];
    GetKeyboardState(state);
    state[key_] = 0x80;
    SetKeyboardState(state);
}

THeldKey::~THeldKey() {
    BYTE state[256];
    GetKeyboardState(state);
    state[key_] = 0;
    SetKeyboardState(state);
}

void ClickAt(HWND target, int x, int y, bool twice) {
    const LPARAM at = MAKELPARAM(x, y);
    SendMessageW(target, twice ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(target, WM_LBUTTONUP, 0, at);
}

// Each column and row takes one pixel more than its size, for the grid line. The cell must be in
// view. In a fresh HexShapedGrid, cell (2, 1) starts at x = 22 + 22 = 44 and y = 17, so its centre
// is (54, 25).
POINT CellCentre(const TStringGrid& grid, int col, int row) {
    const int rowHeight = grid.DefaultRowHeight() + 1;
    int x = 0;
    for (int c = 0; c < grid.FixedCols(); ++c) {
        x += grid.ColWidth(c) + 1;
    }
    if (col < grid.FixedCols()) {
        x = 0;
        for (int c = 0; c < col; ++c) {
            x += grid.ColWidth(c) + 1;
        }
    } else {
        for (int c = grid.LeftCol(); c < col; ++c) {
            x += grid.ColWidth(c) + 1;
        }
    }
    const int y = row < grid.FixedRows() ? row * rowHeight
                                         : (grid.FixedRows() + row - grid.TopRow()) * rowHeight;
    return POINT{x + grid.ColWidth(col) / 2, y + rowHeight / 2};
}

} // namespace zembrit::win32::test
