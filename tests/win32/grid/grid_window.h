// A grid of the Win32 string grid tests: a hidden top-level window that holds
// one TStringGrid, and helpers that send it the messages a user's keys,
// clicks and wheel would.
#pragma once

#include "win32/grid/string_grid.h"

#include <windows.h>

#include <memory>

namespace zembrit::win32::test {

class TGridWindow {
public:
    // A window of 400 x 300 pixels; the grid fills its client area.
    TGridWindow();
    ~TGridWindow();
    TGridWindow(const TGridWindow&) = delete;
    TGridWindow& operator=(const TGridWindow&) = delete;

    HWND Window() const { return window_; }
    TStringGrid& Grid() { return *grid_; }

private:
    HWND window_ = nullptr;
    std::unique_ptr<TStringGrid> grid_;
};

// A hidden top-level window that lives as long as the test program, for grids
// that need no window of their own.
HWND SharedHostWindow();

// A fresh grid in its own window, shaped as the window's hex grid (17 x rows,
// one fixed row and column, 21-pixel columns, 16-pixel rows) and shown.
std::unique_ptr<TGridWindow> HexShapedGrid(int rows);

// Sent to the window that has the keyboard focus (the grid or its editor).
void PressKey(HWND target, UINT virtualKey);
void TypeChar(HWND target, wchar_t ch);
// A key press and release posted to `target`, then the waiting messages run
// through TranslateMessage as a program's message loop does: the key's
// character (Enter's 0x0D, Escape's 0x1B) follows its key-down message.
void PressKeyThroughLoop(HWND target, UINT virtualKey);
// Holds Ctrl or Shift for the keys sent meanwhile.
class THeldKey {
public:
    explicit THeldKey(int virtualKey);
    ~THeldKey();
    THeldKey(const THeldKey&) = delete;
    THeldKey& operator=(const THeldKey&) = delete;

private:
    int key_;
};
void ClickAt(HWND target, int x, int y, bool twice = false);
// The centre of a cell as the grid lays it out now.
POINT CellCentre(const TStringGrid& grid, int col, int row);

} // namespace zembrit::win32::test
