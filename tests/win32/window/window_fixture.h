// The Win32 window on the emulated remote unit, shown on the test's display
// and driven by window messages (clicks, keys, characters) through the
// program's own message loop; the error box is replaced by a recorder of its
// texts.
#pragma once

#include "tests/support/scripted_port.h"
#include "win32/Unit1.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zembrit::test {

// A path of the build machine as the program under Wine reaches it (drive Z:).
std::string HostPath(std::string_view unixPath);

class Win32WindowTest : public ::testing::Test {
protected:
    Win32WindowTest();
    ~Win32WindowTest() override;

    // Runs the messages that wait, as the program's loop does.
    void Pump();
    // A left click at a point of a control's client area.
    void ClickAt(HWND control, int x, int y);
    // A click in the middle of a button (or any control).
    void Click(HWND control);
    // A click on a page's tab.
    void ShowPage(int index);
    // The box's text, as if typed over the old one.
    void SetText(HWND edit, std::string_view text);
    // A key press and release, then a character for each byte, sent to the
    // control that has the focus.
    void Key(UINT virtualKey);
    void Type(std::string_view characters);
    // A click in the middle of a grid cell that is in view.
    void ClickCell(win32::TStringGrid& grid, int col, int row);
    // Where a grid cell that is in view lies in the grid's client area, as
    // the grid lays it out: from the fixed cells on, then from the first
    // scrolled-in column and row, each followed by a one-pixel grid line.
    static RECT CellRect(const win32::TStringGrid& grid, int col, int row);

    static std::string Text(HWND control);
    // The remote unit's screen as one string, row by row.
    std::string Screen() const;

    EmulatedUnitFixture emulated{Lend::Never};
    emulator::RemoteUnit& unit;
    std::vector<std::string> errors;
    std::unique_ptr<win32::TForm1> form;
};

} // namespace zembrit::test
