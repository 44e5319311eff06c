// Scrolling the Win32 string grid: the wheel, the scroll bars, TopRow and
// TopLeftChanged, and the bars shown only when the cells do not fit.
#include "tests/win32/grid/grid_window.h"
#include "window/byte_marks.h"

#include <gtest/gtest.h>

#include <string>

namespace zembrit::win32::test {
namespace {

// Gives each test a fresh hex-shaped grid of 200 rows and counts its OnTopLeftChanged events in
// changes. The window member has a default initializer, so the grid already exists when the
// constructor's body attaches the handler.
class Win32GridScrolling : public ::testing::Test {
protected:
    Win32GridScrolling() {
        Grid().OnTopLeftChanged = [this] { ++changes; };
    }
    TStringGrid& Grid() { return window->Grid(); }
    HWND Handle() { return Grid().Handle(); }
    // Reads the window style, where Windows keeps a bit for each bar that is shown, so the tests
    // see the bar itself and not just its range.
    bool HasBar(DWORD style) { return (GetWindowLongW(Handle(), GWL_STYLE) & style) != 0; }

    std::unique_ptr<TGridWindow> window = HexShapedGrid(200);
    int changes = 0;
};

TEST_F(Win32GridScrolling, TheWheelScrollsThreeRowsANotchAndMovesNoCursor) {
    // The wheel distance travels in the high word, and a negative one scrolls down. Row 0 is
    // fixed, so TopRow starts at 1 and one notch brings it to 1 + 3 = 4.
    SendMessageW(Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(Grid().TopRow(), 4);
    EXPECT_EQ(changes, 1);
    SendMessageW(Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA / 2)), 0);
    EXPECT_EQ(Grid().TopRow(), 4) << "half a notch waits for the other half";
    // The two halves add up across messages: 60 + 60 makes one notch of 120, and the top row goes
    // from 4 to 7.
    SendMessageW(Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA / 2)), 0);
    EXPECT_EQ(Grid().TopRow(), 7);
    // Ten notches up ask for 30 rows, but only six lie above row 7.
    SendMessageW(Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(10 * WHEEL_DELTA)), 0);
    EXPECT_EQ(Grid().TopRow(), 1) << "stops at the first row";
    EXPECT_EQ(Grid().Col(), 1);
    EXPECT_EQ(Grid().Row(), 1);
    // The moves 1 to 4, 4 to 7 and 7 to 1; the first half notch moved nothing and raised no event.
    EXPECT_EQ(changes, 3);
}

TEST_F(Win32GridScrolling, TheScrollBarMovesTheRows) {
    SendMessageW(Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Grid().TopRow(), 2);
    SendMessageW(Handle(), WM_VSCROLL, SB_BOTTOM, 0);
    const int last = Grid().TopRow();
    // At 16 pixels a row, a window 300 pixels high shows far fewer than 50 of the 200 rows, so the
    // last top row lies beyond 150.
    EXPECT_GT(last, 150);
    SendMessageW(Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Grid().TopRow(), last) << "the last row stays in sight";
    SendMessageW(Handle(), WM_VSCROLL, SB_PAGEUP, 0);
    EXPECT_LT(Grid().TopRow(), last - 5);
    SendMessageW(Handle(), WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(Grid().TopRow(), 1);
    // Line down, bottom, page up and top each moved the rows; the line down at the very end did
    // not count.
    EXPECT_EQ(changes, 4);
    // The bar counts from the first scrolling row: position 0 stands for top row 1, as 49 stands
    // for top row 50 in the next test.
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
    // 17 columns of 60 pixels need 1020 pixels, more than the 400-pixel window has, so there is
    // something to scroll sideways.
    Grid().SetDefaultColWidth(60);
    // SB_LINEDOWN has the same value as SB_LINERIGHT, so this is one column to the right. The same
    // event reports a changed left column and a changed top row.
    SendMessageW(Handle(), WM_HSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Grid().LeftCol(), 2);
    EXPECT_EQ(Grid().TopRow(), 1);
    EXPECT_EQ(changes, 1);
    Grid().SetCol(16);
    EXPECT_GT(Grid().LeftCol(), 2) << "the cursor's column comes into sight";
}

TEST_F(Win32GridScrolling, BarsAreShownOnlyWhenTheCellsDoNotFit) {
    // 17 columns of 15 pixels take 255 of the window's 400 pixels, while 200 rows of 16 take 3200
    // of its 300.
    Grid().SetDefaultColWidth(15);
    EXPECT_TRUE(HasBar(WS_VSCROLL)) << "200 rows";
    EXPECT_FALSE(HasBar(WS_HSCROLL)) << "17 narrow columns fit";
    Grid().SetRowCount(3);
    EXPECT_FALSE(HasBar(WS_VSCROLL));
    Grid().SetDefaultColWidth(60);
    EXPECT_TRUE(HasBar(WS_HSCROLL));
    Grid().SetScrollBars(false, false);
    EXPECT_FALSE(HasBar(WS_HSCROLL));
    // The rows overflow again, but bars that are switched off must not come back because of it.
    Grid().SetRowCount(200);
    EXPECT_FALSE(HasBar(WS_VSCROLL));
    SendMessageW(Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(Grid().TopRow(), 4) << "the wheel scrolls without a bar";
}

// The grid painted into a bitmap, as WM_PRINTCLIENT draws it.
class TPainted {
public:
    // The bitmap is made from the screen's DC because a new memory DC holds a monochrome bitmap,
    // and one compatible with it would lose the colours. Its size is that of the test window.
    // SendMessage returns once the grid has drawn, so the pixels can be read straight after.
    explicit TPainted(HWND grid) {
        HDC screen = GetDC(nullptr);
        memory_ = CreateCompatibleDC(screen);
        bitmap_ = CreateCompatibleBitmap(screen, 400, 300);
        ReleaseDC(nullptr, screen);
        old_ = SelectObject(memory_, bitmap_);
        SendMessageW(grid, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory_), PRF_CLIENT);
    }
    // The old bitmap goes back first: a bitmap cannot be deleted while it is selected into a DC.
    ~TPainted() {
        SelectObject(memory_, old_);
        DeleteObject(bitmap_);
        DeleteDC(memory_);
    }
    TPainted(const TPainted&) = delete;
    TPainted& operator=(const TPainted&) = delete;
    COLORREF At(POINT point, int dy = 0) const { return GetPixel(memory_, point.x, point.y + dy); }
    // How many pixels of a cell's inside have the colour.
    int CountIn(POINT centre, int halfWidth, int halfHeight, COLORREF colour) const {
        int count = 0;
        // Both ends are included, so half sizes of 18 and 6 cover 37 x 13 pixels.
        for (int y = centre.y - halfHeight; y <= centre.y + halfHeight; ++y) {
            for (int x = centre.x - halfWidth; x <= centre.x + halfWidth; ++x) {
                count += GetPixel(memory_, x, y) == colour ? 1 : 0;
            }
        }
        return count;
    }

private:
    HDC memory_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

TEST_F(Win32GridScrolling, PaintingColoursFixedCellsCellsAndTheCursor) {
    const TPainted painted(Handle());
    // Cell (1, 1) holds the cursor at start. Six pixels above the centre is still inside a
    // 16-pixel row, yet clear of the middle, where a glyph could colour the pixel.
    EXPECT_EQ(painted.At(CellCentre(Grid(), 1, 1), -6), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(painted.At(CellCentre(Grid(), 2, 2), -6), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(painted.At(CellCentre(Grid(), 2, 0), -6), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(painted.At(CellCentre(Grid(), 0, 3), -6), GetSysColor(COLOR_BTNFACE));
}

// A one-character cell that does not print (a control character) shows the
// control mark in its colour (window/byte_marks.h, where the colour and the
// control characters are tested); a printing character is drawn in the full
// text colour.
TEST_F(Win32GridScrolling, NonPrintingCharactersShowADimmedMark) {
    // Wide enough that the 37 x 13 pixels counted below stay inside a cell of 40 x 16 and touch no
    // neighbour.
    Grid().SetDefaultColWidth(40);
    Grid().SetCell(2, 2, "M");
    Grid().SetCell(3, 2, std::string(1, '\x01'));
    Grid().SetCell(4, 2, std::string(1, '\x9D')); // undefined in the code page
    Grid().SetCell(5, 2, std::string("\x01\x01", 2));
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF back = GetSysColor(COLOR_WINDOW);
    // The expected colour is worked out from the current system colours, so the test holds under
    // whatever colour scheme the machine uses.
    const window::workbench::Rgb mark =
        window::workbench::ControlMarkColour({GetRValue(text), GetGValue(text), GetBValue(text)},
                                             {GetRValue(back), GetGValue(back), GetBValue(back)});
    const COLORREF dimmed = RGB(mark.red, mark.green, mark.blue);
    const TPainted painted(Handle());
    const auto inCell = [&](int col, COLORREF colour) {
        POINT centre = CellCentre(Grid(), col, 2);
        return painted.CountIn(centre, 18, 6, colour);
    };
    EXPECT_GT(inCell(2, text), 0);
    EXPECT_EQ(inCell(2, dimmed), 0);
    // The mark replaces the character, so the full text colour must be absent as well as the
    // dimmed one present.
    for (const int col : {3, 4}) {
        EXPECT_GT(inCell(col, dimmed), 0) << "column " << col;
        EXPECT_EQ(inCell(col, text), 0) << "column " << col;
    }
    EXPECT_EQ(inCell(5, dimmed), 0) << "only a text of one character is marked";
}

} // namespace
} // namespace zembrit::win32::test
