// The cursor of the Win32 string grid: keys, Tab, clicks, the SelectCell
// question with refusal, and the places it takes after resizes.
#include "tests/win32/grid/grid_window.h"
#include "win32/grid/errors.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zembrit::win32::test {
namespace {

// A hex-shaped grid of 40 rows whose SelectCell records every question and
// refuses the cells listed in `refused`.
class Win32GridCursor : public ::testing::Test {
protected:
    // The members below are initialised before this body runs, so the window already exists when
    // the handler is attached.
    Win32GridCursor() {
        Grid().OnSelectCell = [this](int col, int row, bool& canSelect) {
            // The question is recorded before the refusal is decided, so `asked` also holds the
            // cells that were refused. For other cells canSelect is left as the grid passed it in,
            // so moves succeed only because the grid starts it as true.
            asked.emplace_back(col, row);
            for (const auto& cell : refused) {
                if (cell == std::make_pair(col, row)) {
                    canSelect = false;
                }
            }
        };
    }
    TStringGrid& Grid() { return window->Grid(); }
    HWND Handle() { return Grid().Handle(); }
    std::pair<int, int> Cursor() { return {Grid().Col(), Grid().Row()}; }

    std::unique_ptr<TGridWindow> window = HexShapedGrid(40);
    std::vector<std::pair<int, int>> asked;
    std::vector<std::pair<int, int>> refused;
};

TEST_F(Win32GridCursor, NavigationKeysMoveTheCursorAndAskFirst) {
    struct Case {
        const char* name;
        std::pair<int, int> from;
        UINT key;
        int held; // 0 or VK_CONTROL
        std::pair<int, int> to;
    };
    const Case cases[] = {
        {"Right", {5, 5}, VK_RIGHT, 0, {6, 5}},
        {"Left", {5, 5}, VK_LEFT, 0, {4, 5}},
        {"Down", {5, 5}, VK_DOWN, 0, {5, 6}},
        {"Up", {5, 5}, VK_UP, 0, {5, 4}},
        {"Left stops at the label column", {1, 5}, VK_LEFT, 0, {1, 5}},
        {"Up stops at the header row", {5, 1}, VK_UP, 0, {5, 1}},
        {"Right stops at the last column", {16, 5}, VK_RIGHT, 0, {16, 5}},
        {"Down stops at the last row", {5, 39}, VK_DOWN, 0, {5, 39}},
        {"Home", {7, 9}, VK_HOME, 0, {1, 9}},
        {"End", {7, 9}, VK_END, 0, {16, 9}},
        {"Ctrl+Home", {7, 9}, VK_HOME, VK_CONTROL, {1, 1}},
        {"Ctrl+End", {7, 9}, VK_END, VK_CONTROL, {16, 39}},
        {"Page Up at the top", {7, 3}, VK_PRIOR, 0, {7, 1}},
        {"Page Down at the bottom", {7, 38}, VK_NEXT, 0, {7, 39}},
    };
    for (const Case& c : cases) {
        // Placing the cursor asks questions of its own, for example (5, 1) and then (5, 5) from
        // the start cell. They are cleared before the key is pressed so that only the key's
        // question is compared.
        Grid().SetCol(c.from.first);
        Grid().SetRow(c.from.second);
        asked.clear();
        {
            // The pointer stays null for cases without a modifier. The block ends the object's
            // life before the checks and before the next case, so Control is not carried into a
            // case that expects a plain key.
            std::unique_ptr<THeldKey> held;
            if (c.held != 0) {
                held = std::make_unique<THeldKey>(c.held);
            }
            PressKey(Handle(), c.key);
        }
        EXPECT_EQ(Cursor(), c.to) << c.name;
        // A key that cannot move, such as Left from (1, 5), must ask nothing; a move asks for its
        // end cell alone. Ctrl+End from (7, 9) therefore gives just (16, 39), with no cells on the
        // way.
        const std::vector<std::pair<int, int>> expected =
            c.to == c.from ? std::vector<std::pair<int, int>>{}
                           : std::vector<std::pair<int, int>>{c.to};
        EXPECT_EQ(asked, expected) << c.name << ": asked once, for the target";
    }
}

TEST_F(Win32GridCursor, PageDownMovesByTheRowsInSightAndScrollsThemAlong) {
    Grid().SetRow(1);
    PressKey(Handle(), VK_NEXT);
    // The page size depends on the window's height and is measured from the first press instead of
    // being fixed. With a page of 9 the rows would run 1, 10, 19 and back to 10. The exact check
    // after the second press needs two pages to fit above row 39, so a page may be 19 rows at
    // most.
    const int page = Grid().Row() - 1;
    EXPECT_GT(page, 1);
    EXPECT_LT(page, 39);
    PressKey(Handle(), VK_NEXT);
    EXPECT_EQ(Grid().Row(), 1 + 2 * page);
    EXPECT_GT(Grid().TopRow(), 1) << "the cursor stays in sight";
    PressKey(Handle(), VK_PRIOR);
    EXPECT_EQ(Grid().Row(), 1 + page);
}

TEST_F(Win32GridCursor, ARefusedMoveLeavesTheCursorWhereItWas) {
    // Cell (3, 1) blocks the move to the right and (2, 2) the move down, once the first key has
    // brought the cursor to (2, 1). Key, SetRow and click then each run into a refusal from that
    // same cell.
    refused = {{3, 1}, {2, 2}};
    PressKey(Handle(), VK_RIGHT);
    EXPECT_EQ(Cursor(), std::make_pair(2, 1));
    PressKey(Handle(), VK_RIGHT);
    EXPECT_EQ(Cursor(), std::make_pair(2, 1)) << "refused by key";
    Grid().SetRow(2);
    EXPECT_EQ(Cursor(), std::make_pair(2, 1)) << "refused by SetRow";
    const POINT refusedCell = CellCentre(Grid(), 3, 1);
    ClickAt(Handle(), refusedCell.x, refusedCell.y);
    EXPECT_EQ(Cursor(), std::make_pair(2, 1)) << "refused by click";
    // The first entry is the allowed move. The three refused attempts follow in order, each asked
    // once and not repeated.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{2, 1}, {3, 1}, {2, 2}, {3, 1}}));
}

TEST_F(Win32GridCursor, ASetToTheCurrentValueAsksNothing) {
    Grid().SetCol(1);
    Grid().SetRow(1);
    EXPECT_TRUE(asked.empty());
    Grid().SetCol(4);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{4, 1}}));
}

TEST_F(Win32GridCursor, ClicksMoveToDataCellsOnly) {
    // The points are taken from the unscrolled grid, so row 3 and the label of row 5 are looked up
    // where they first appear.
    const POINT data = CellCentre(Grid(), 4, 3);
    ClickAt(Handle(), data.x, data.y);
    EXPECT_EQ(Cursor(), std::make_pair(4, 3));
    const POINT label = CellCentre(Grid(), 0, 5);
    ClickAt(Handle(), label.x, label.y);
    const POINT header = CellCentre(Grid(), 6, 0);
    ClickAt(Handle(), header.x, header.y);
    EXPECT_EQ(Cursor(), std::make_pair(4, 3)) << "fixed cells take no cursor";
    // The clicks on the label and the header never reach SelectCell; the grid rules fixed cells
    // out before asking.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{4, 3}}));
    EXPECT_EQ(GetFocus(), Handle()) << "a click gives the grid the focus";
}

TEST_F(Win32GridCursor, TabWalksTheCellsAndWrapsAtTheEnds) {
    // Tab walking has to be switched on here. Data columns run from 1 to 16, so from (15, 1) one
    // Tab reaches the row's end and the next one goes to (1, 2).
    Grid().SetTabMovesToNextCell(true);
    Grid().SetCol(15);
    PressKey(Handle(), VK_TAB);
    EXPECT_EQ(Cursor(), std::make_pair(16, 1));
    PressKey(Handle(), VK_TAB);
    EXPECT_EQ(Cursor(), std::make_pair(1, 2)) << "on to the next row";
    {
        // The inner block limits Shift to this single Tab; the later Tabs must go forward again.
        THeldKey shift(VK_SHIFT);
        PressKey(Handle(), VK_TAB);
    }
    EXPECT_EQ(Cursor(), std::make_pair(16, 1)) << "Shift+Tab goes back";
    Grid().SetCol(16);
    Grid().SetRow(39);
    PressKey(Handle(), VK_TAB);
    EXPECT_EQ(Cursor(), std::make_pair(1, 1)) << "the last cell wraps to the first";
    // The walk does not skip a refused cell: from (1, 1) it asks for (2, 1) and stays, without
    // trying (3, 1).
    refused = {{2, 1}};
    PressKey(Handle(), VK_TAB);
    EXPECT_EQ(Cursor(), std::make_pair(1, 1)) << "a refused Tab stays";
    // DLGC_WANTTAB tells the dialog manager to hand Tab to the control instead of using it to move
    // the focus.
    EXPECT_EQ(SendMessageW(Handle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB, DLGC_WANTTAB);
}

TEST_F(Win32GridCursor, WithoutTabWalkingTabMovesTheFocusToTheNextControl) {
    TStringGrid other(window->Window(), 101, 0, 0, 50, 50);
    // Grids start hidden, and the dialog manager's search for the next tab stop passes over hidden
    // controls. SW_SHOWNA shows this one without activating it.
    ShowWindow(other.Handle(), SW_SHOWNA);
    SetFocus(Handle());
    ASSERT_EQ(GetFocus(), Handle());
    PressKey(Handle(), VK_TAB);
    EXPECT_EQ(GetFocus(), other.Handle());
    EXPECT_EQ(Cursor(), std::make_pair(1, 1));
    // The flag must be absent here, since a control that claims Tab would keep the focus.
    EXPECT_EQ(SendMessageW(Handle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB, 0);
}

TEST_F(Win32GridCursor, ResizesPlaceTheCursorWithoutAsking) {
    Grid().SetCol(16);
    Grid().SetRow(39);
    asked.clear();
    // Each axis is cut back on its own: 10 rows bring row 39 to 9, then 8 columns bring column 16
    // to 7. The later growth to 50 rows does not bring the old row back.
    Grid().SetRowCount(10);
    Grid().SetColCount(8);
    EXPECT_EQ(Cursor(), std::make_pair(7, 9)) << "the nearest cell that remains";
    Grid().SetRowCount(50);
    EXPECT_EQ(Cursor(), std::make_pair(7, 9)) << "a cell that remains keeps the cursor";
    EXPECT_TRUE(asked.empty());
}

TEST_F(Win32GridCursor, OtherFixedCellsStartTheCursorAgainOnTheFirstDataCell) {
    Grid().SetCol(9);
    Grid().SetRow(7);
    asked.clear();
    // Unlike a resize, this does not keep the nearest cell: (9, 7) goes to (0, 1), because column
    // 0 is now data while row 0 is still fixed.
    Grid().SetFixedCols(0);
    EXPECT_EQ(Cursor(), std::make_pair(0, 1));
    Grid().SetCol(9);
    // Only the rows change, yet the column starts again as well, from (9, 1) to (0, 0).
    Grid().SetFixedRows(0);
    EXPECT_EQ(Cursor(), std::make_pair(0, 0));
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{9, 1}})) << "only the SetCol asked";
}

TEST_F(Win32GridCursor, ACursorMoveBeyondTheRowsInSightScrollsThem) {
    int changes = 0;
    Grid().OnTopLeftChanged = [&] { ++changes; };
    Grid().SetRow(39);
    EXPECT_GT(Grid().TopRow(), 1);
    // The jump from row 1 to row 39 is reported as one scroll, not one for each row passed.
    EXPECT_EQ(changes, 1);
    const int top = Grid().TopRow();
    // The top row is already in sight, so this move sends no notification. The final count of 2
    // confirms it: one scroll down and one back up.
    Grid().SetRow(top);
    EXPECT_EQ(Grid().TopRow(), top) << "a row in sight scrolls nothing";
    Grid().SetRow(1);
    EXPECT_EQ(Grid().TopRow(), 1);
    EXPECT_EQ(changes, 2);
}

TEST_F(Win32GridCursor, SetCursorGoesToTheCellInOneMoveAskedOnce) {
    // Column first and row after would ask for (9, 3) on the way, which
    // refuses; one move asks only for the target.
    Grid().SetCol(3);
    Grid().SetRow(3);
    asked.clear();
    refused = {{9, 3}};
    Grid().SetCursor(9, 20);
    EXPECT_EQ(Cursor(), std::make_pair(9, 20));
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{9, 20}}));
    EXPECT_GT(Grid().TopRow(), 1); // scrolled into view
    // A top row past 20 would have scrolled the target out above the view.
    EXPECT_LE(Grid().TopRow(), 20);

    // A refused target leaves the cursor; the cursor cell asks nothing.
    refused = {{2, 2}};
    asked.clear();
    Grid().SetCursor(2, 2);
    // The cursor is already on (9, 20), so this call adds nothing to `asked`, and the only entry
    // is the refused (2, 2).
    Grid().SetCursor(9, 20);
    EXPECT_EQ(Cursor(), std::make_pair(9, 20));
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{2, 2}}));
    // Column 0 is fixed and row 40 is one past the last row, 39. Both throw, whereas a refusal by
    // the handler leaves the cursor in place without an exception.
    EXPECT_THROW(Grid().SetCursor(0, 5), EGridIndex);
    EXPECT_THROW(Grid().SetCursor(5, 40), EGridIndex);
}

} // namespace
} // namespace zembrit::win32::test
