// Scrolling the Win32 string grid: the wheel, the scroll bars, TopRow and
// TopLeftChanged, and the bars shown only when the cells do not fit.
#include "tests/win32/grid/grid_window.h"

#include <gtest/gtest.h>

namespace zembrit::win32::test {
namespace {

class Win32GridScrolling : public ::testing::Test {
protected:
    Win32GridScrolling() {
        Grid().OnTopLeftChanged = [this] { ++changes; };
    }
    TStringGrid& Grid() { return window->Grid(); }
    HWND Handle() { return Grid().Handle(); }
    bool HasBar(DWORD style) { return (GetWindowLongW(Handle(), GWL_STYLE) & style) != 0; }

    std::unique_ptr<TGridWindow> window = HexShapedGrid(200);
    int changes = 0;
};

TEST_F(Win32GridScrolling, TheWheelScrollsThreeRowsANotchAndMovesNoCursor) {
    SendMessageW(Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(Grid().TopRow(), 4);
    EXPECT_EQ(changes, 1);
    SendMessageW(Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA / 2)), 0);
    EXPECT_EQ(Grid().TopRow(), 4) << "half a notch waits for the other half";
    SendMessageW(Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA / 2)), 0);
    EXPECT_EQ(Grid().TopRow(), 7);
    SendMessageW(Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(10 * WHEEL_DELTA)), 0);
    EXPECT_EQ(Grid().TopRow(), 1) << "stops at the first row";
    EXPECT_EQ(Grid().Col(), 1);
    EXPECT_EQ(Grid().Row(), 1);
    EXPECT_EQ(changes, 3);
}

TEST_F(Win32GridScrolling, TheScrollBarMovesTheRows) {
    SendMessageW(Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Grid().TopRow(), 2);
    SendMessageW(Handle(), WM_VSCROLL, SB_BOTTOM, 0);
    const int last = Grid().TopRow();
    EXPECT_GT(last, 150);
    SendMessageW(Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Grid().TopRow(), last) << "the last row stays in sight";
    SendMessageW(Handle(), WM_VSCROLL, SB_PAGEUP, 0);
    EXPECT_LT(Grid().TopRow(), last - 5);
    SendMessageW(Handle(), WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(Grid().TopRow(), 1);
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(GetScrollPos(Handle(), SB_VERT), 0);
}

TEST_F(Win32GridScrolling, SettingTheTopRowToItsValueRaisesNothing) {
    Grid().SetTopRow(1);
    EXPECT_EQ(changes, 0);
    Grid().SetTopRow(50);
    EXPECT_EQ(Grid().TopRow(), 50);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(GetScrollPos(Handle(), SB_VERT), 49) << "the bar follows";
    Grid().SetTopRow(50);
    EXPECT_EQ(changes, 1);
    Grid().SetTopRow(100000);
    EXPECT_LT(Grid().TopRow(), 200) << "held inside the grid";
}

TEST_F(Win32GridScrolling, SidewaysScrollingMovesTheColumnsAlone) {
    Grid().SetDefaultColWidth(60);
    SendMessageW(Handle(), WM_HSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Grid().LeftCol(), 2);
    EXPECT_EQ(Grid().TopRow(), 1);
    EXPECT_EQ(changes, 1);
    Grid().SetCol(16);
    EXPECT_GT(Grid().LeftCol(), 2) << "the cursor's column comes into sight";
}

TEST_F(Win32GridScrolling, BarsAreShownOnlyWhenTheCellsDoNotFit) {
    Grid().SetDefaultColWidth(15);
    EXPECT_TRUE(HasBar(WS_VSCROLL)) << "200 rows";
    EXPECT_FALSE(HasBar(WS_HSCROLL)) << "17 narrow columns fit";
    Grid().SetRowCount(3);
    EXPECT_FALSE(HasBar(WS_VSCROLL));
    Grid().SetDefaultColWidth(60);
    EXPECT_TRUE(HasBar(WS_HSCROLL));
    Grid().SetScrollBars(false, false);
    EXPECT_FALSE(HasBar(WS_HSCROLL));
    Grid().SetRowCount(200);
    EXPECT_FALSE(HasBar(WS_VSCROLL));
    SendMessageW(Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(Grid().TopRow(), 4) << "the wheel scrolls without a bar";
}

TEST_F(Win32GridScrolling, PaintingDrawsTheCellsInSight) {
    // A smoke test of the painting path: the cursor cell takes the highlight.
    ShowWindow(window->Window(), SW_SHOWNA);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 400, 300);
    HGDIOBJ old = SelectObject(memory, bitmap);
    SendMessageW(Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
    const POINT cursor = CellCentre(Grid(), 1, 1);
    const POINT other = CellCentre(Grid(), 2, 2);
    const POINT header = CellCentre(Grid(), 2, 0);
    EXPECT_EQ(GetPixel(memory, cursor.x, cursor.y - 6), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(GetPixel(memory, other.x, other.y - 6), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(GetPixel(memory, header.x, header.y - 6), GetSysColor(COLOR_BTNFACE));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

} // namespace
} // namespace zembrit::win32::test
