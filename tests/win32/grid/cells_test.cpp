// Cells, dimensions and the window of the Win32 string grid.
#include "tests/win32/grid/grid_window.h"
#include "win32/grid/errors.h"

#include <gtest/gtest.h>

#include <string>

namespace zembrit::win32::test {
namespace {

// The grid gets no settings first, so these are the values of a bare construction. One fixed row
// and one fixed column make (1, 1) the first data cell, which is where the cursor starts.
TEST(Win32GridCells, StartsAsTheClassicGridHiddenWithOneFixedRowAndColumn) {
    TGridWindow window;
    TStringGrid& grid = window.Grid();
    EXPECT_EQ(grid.ColCount(), 5);
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(GetWindowLongW(grid.Handle(), GWL_STYLE) & WS_VISIBLE, 0);
    EXPECT_NE(GetWindowLongW(grid.Handle(), GWL_STYLE) & WS_TABSTOP, 0);
}

// The parent window is a valid handle that belongs to no grid, so it must give null just as a null
// handle does.
TEST(Win32GridCells, FromHandleFindsTheGridAndNothingElse) {
    TGridWindow window;
    EXPECT_EQ(TStringGrid::FromHandle(window.Grid().Handle()), &window.Grid());
    EXPECT_EQ(TStringGrid::FromHandle(window.Window()), nullptr);
    EXPECT_EQ(TStringGrid::FromHandle(nullptr), nullptr);
}

TEST(Win32GridCells, LongTextsAndEmbeddedZerosReadBack) {
    TGridWindow window;
    TStringGrid& grid = window.Grid();
    // The explicit length of 3 keeps the zero inside the text; built from the bare literal, the
    // string would end at "A". The other texts hold 16, 7, 8 and 0 characters, and each one
    // overwrites the text before it in the same cell.
    const std::string texts[] = {std::string("A\0B", 3), "0123456789ABCDEF", "1234567", "12345678",
                                 ""};
    for (const std::string& text : texts) {
        grid.SetCell(2, 2, text);
        EXPECT_EQ(grid.Cell(2, 2), text);
    }
    grid.SetCell(2, 2, "0123456789ABCDEF");
    // If only the new characters were overwritten, the cell would read "7F23456789ABCDEF".
    grid.SetCell(2, 2, "7F");
    EXPECT_EQ(grid.Cell(2, 2), "7F") << "a short text replaces a long one";
}

TEST(Win32GridCells, SettingsOutsideTheGridAreRefused) {
    TGridWindow window;
    TStringGrid& grid = window.Grid();
    // With five columns and rows the valid indexes are 0 to 4, so 5 is the first one past the end.
    EXPECT_THROW(grid.Cell(5, 0), EGridIndex);
    EXPECT_THROW(grid.ColWidth(5), EGridIndex);
    EXPECT_THROW(grid.SetColCount(1), EGridIndex) << "no column beside the fixed one";
    EXPECT_THROW(grid.SetRowCount(1), EGridIndex);
    // Two fixed columns are refused although five columns would leave three for data.
    EXPECT_THROW(grid.SetFixedCols(2), EGridIndex);
    EXPECT_THROW(grid.SetFixedRows(-1), EGridIndex);
    EXPECT_THROW(grid.SetCol(0), EGridIndex) << "a fixed column takes no cursor";
    EXPECT_THROW(grid.SetRow(5), EGridIndex);
    // The refused SetCol and SetRow calls must leave the cursor untouched, so it still stands at
    // its starting cell.
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 1);
}

TEST(Win32GridCells, ColumnWidthsFallBackToTheDefault) {
    TGridWindow window;
    TStringGrid& grid = window.Grid();
    grid.SetDefaultColWidth(21);
    grid.SetColWidth(0, 48);
    EXPECT_EQ(grid.ColWidth(0), 48);
    EXPECT_EQ(grid.ColWidth(1), 21);
    // Column 7 did not exist when the default was set, yet it takes 21, while the width given to
    // column 0 survives the growth from 5 to 8 columns.
    grid.SetColCount(8);
    EXPECT_EQ(grid.ColWidth(7), 21);
    EXPECT_EQ(grid.ColWidth(0), 48);
}

TEST(Win32GridCells, TheFontComesByCallOrByMessageAndReachesTheEditor) {
    TGridWindow window;
    TStringGrid& grid = window.Grid();
    const HFONT mono = static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
    // The font is set before the editor opens, so the first editor check covers a font handed over
    // on opening. The later SetFont covers a change while the editor is already open.
    SendMessageW(grid.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(mono), TRUE);
    EXPECT_EQ(grid.Font(), mono);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(grid.Handle(), WM_GETFONT, 0, 0)), mono);
    grid.Show();
    grid.OpenEditor();
    // This is an ASSERT because the lines below send messages to the editor's handle, which mean
    // nothing without an open editor.
    ASSERT_TRUE(grid.Editing());
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(grid.EditorHandle(), WM_GETFONT, 0, 0)), mono);
    const HFONT system = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    grid.SetFont(system);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(grid.EditorHandle(), WM_GETFONT, 0, 0)), system);
}

// An exception cannot pass through the system's message dispatch: one that
// leaves a handler during a message reaches OnError; one during a direct call
// reaches the caller.
TEST(Win32GridCells, HandlerExceptionsReachOnErrorOrTheCaller) {
    TGridWindow window;
    TStringGrid& grid = window.Grid();
    grid.OnSelectCell = [](int col, int, bool&) {
        throw EGridIndex("refused column " + std::to_string(col));
    };
    std::string reported;
    grid.OnError = [&](std::exception_ptr error) {
        try {
            // Rethrowing is the way to get at the object inside an exception_ptr. The refusal
            // arrives here as an Exception, whose message is kept for the check below.
            std::rethrow_exception(error);
        } catch (const Exception& e) {
            reported = e.Message();
        }
    };
    // The cursor starts in column 1, so Right asks for column 2, and that number ends up in the
    // reported text. The throw counts as no move: the column stays 1.
    SendMessageW(grid.Handle(), WM_KEYDOWN, VK_RIGHT, 1);
    EXPECT_EQ(reported, "refused column 2");
    EXPECT_EQ(grid.Col(), 1);
    // The same handler throws again, but no message is being dispatched, so the exception comes
    // straight out of SetCol. The cursor stays put here too.
    EXPECT_THROW(grid.SetCol(3), EGridIndex);
    EXPECT_EQ(grid.Col(), 1);
}

} // namespace
} // namespace zembrit::win32::test
