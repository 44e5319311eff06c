// Two Win32 string grids wired with the window's shared rules for its hex and
// character grids (window/grid_link.h, window/grid_edits.h): what those rules
// need of the grid (events during SetCol, SetRow and SetTopRow, refusal
// inside a linked move, no endless echo, the editor's text reported while it
// is open). The rules themselves are tested on in-memory grids.
#include "memblock/mem_block.h"
#include "tests/win32/grid/grid_window.h"
#include "window/grid_edits.h"
#include "window/grid_link.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zembrit::win32::test {
namespace {

class Win32GridLinking : public ::testing::Test {
protected:
    Win32GridLinking()
        : hex(window.Window(), 1, 0, 0, 425, 273), chars(window.Window(), 2, 424, 0, 193, 273) {
        hex.SetColCount(17);
        chars.SetColCount(16);
        chars.SetFixedCols(0);
        hex.SetDefaultColWidth(21);
        chars.SetDefaultColWidth(10);
        hex.SetDefaultRowHeight(16);
        chars.SetDefaultRowHeight(16);
        chars.SetScrollBars(false, false);
        hex.OnTopLeftChanged = [this] {
            ++hexScrolls;
            chars.SetTopRow(hex.TopRow());
        };
        chars.OnTopLeftChanged = [this] {
            ++charScrolls;
            hex.SetTopRow(chars.TopRow());
        };
        hex.OnSelectCell = [this](int col, int row, bool& canSelect) {
            canSelect = SelectHexCell(hex, chars, col, row, syncEnabled);
        };
        chars.OnSelectCell = [this](int col, int row, bool& canSelect) {
            canSelect = SelectCharCell(chars, hex, col, row, syncEnabled);
        };
        // An odd address: the first cell of each grid shows no byte.
        block->SwapBytes = true;
        block->Address = 0x0401;
        block->Length = 1000;
        block->ShowInGrids(hex, chars);
    }

    // Declared before the grids, so it is destroyed after them: both are its child windows.
    TGridWindow window;
    TStringGrid hex;
    TStringGrid chars;
    std::unique_ptr<TMemBlock> block = TMemBlock::Create();
    bool syncEnabled = true;
    int hexScrolls = 0;
    int charScrolls = 0;
};

TEST_F(Win32GridLinking, ScrollingEitherGridScrollsTheOtherOnce) {
    SendMessageW(hex.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(hex.TopRow(), 4);
    EXPECT_EQ(chars.TopRow(), 4);
    EXPECT_EQ(hexScrolls, 1);
    EXPECT_EQ(charScrolls, 1) << "the echo ends at the unchanged top row";
    // The character grid has its bars switched off, yet it still obeys the scroll message, from
    // row 4 to 3, and takes the hex grid with it.
    SendMessageW(chars.Handle(), WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(chars.TopRow(), 3);
    EXPECT_EQ(hex.TopRow(), 3);
}

TEST_F(Win32GridLinking, CursorsMoveTogether) {
    ASSERT_EQ(hex.Col(), 1);
    PressKey(hex.Handle(), VK_RIGHT);
    EXPECT_EQ(hex.Col(), 2);
    EXPECT_EQ(chars.Col(), 1);
    PressKey(chars.Handle(), VK_DOWN);
    EXPECT_EQ(chars.Row(), 2);
    EXPECT_EQ(hex.Row(), 2);
    EXPECT_EQ(hex.Col(), 2);
    hex.SetRow(40);
    EXPECT_EQ(chars.Row(), 40);
    EXPECT_EQ(chars.TopRow(), hex.TopRow()) << "the moves scrolled both grids alike";
}

TEST_F(Win32GridLinking, ACellWithoutAByteRefusesTheCursorInBothGrids) {
    PressKey(hex.Handle(), VK_RIGHT);
    ASSERT_EQ(hex.Col(), 2);
    // The cursor started on (1, 1) although that cell has no byte: the handler is asked about the
    // cell to be entered, not the one left. Coming back is therefore refused, and the linked move
    // is skipped.
    PressKey(hex.Handle(), VK_LEFT); // (1, 1) shows "**"
    EXPECT_EQ(hex.Col(), 2);
    EXPECT_EQ(chars.Col(), 1);
    PressKey(chars.Handle(), VK_LEFT);
    EXPECT_EQ(chars.Col(), 1);
    EXPECT_EQ(hex.Col(), 2);
}

// Hex editing as the window wires it: two hex digits typed into a hex cell
// change the byte, which the character grid shows at once.
TEST_F(Win32GridLinking, TwoHexDigitsTypedIntoTheHexGridShowInTheCharacterGrid) {
    hex.OnGetEditMask = [](int, int, std::string& mask) { mask = HexCellEditMask; };
    hex.OnKeyPress = [this](char& key) {
        if (!HexGridTakesKey(hex, key)) {
            key = '\0';
        }
    };
    hex.OnSetEditText = [this](int col, int row, const std::string& text) {
        StoreHexEdit(*block, text, col, row, chars);
    };
    hex.SetCol(3);
    SetFocus(hex.Handle());
    TypeChar(hex.Handle(), L'4');
    ASSERT_TRUE(hex.Editing());
    TypeChar(hex.EditorHandle(), L'x'); // discarded
    TypeChar(hex.EditorHandle(), L'a');
    EXPECT_EQ(chars.Cell(2, 1), "J") << "the byte changed while the editor is open";
    PressKey(hex.EditorHandle(), VK_RIGHT); // inside the editor
    PressKey(hex.EditorHandle(), VK_DOWN);
    EXPECT_FALSE(hex.Editing());
    EXPECT_EQ(hex.Cell(3, 1), "4A");
    EXPECT_EQ(hex.Row(), 2);
    EXPECT_EQ(chars.Row(), 2);
}

} // namespace
} // namespace zembrit::win32::test
