// The Read, Hex Edit and ASC Text pages of the Win32 window against the
// emulated remote unit, driven by clicks, keys and characters: a read at an
// even and at an odd address, the two grids' linked cursors and scrolling,
// an edit in each grid (8-bit characters in the ANSI code page), the error
// box after a time-out, and the text page. The rendering, the linking and
// the edit rules themselves are tested in full on the toolkit-free code
// (tests/memblock, tests/window): here that the window's grids show what the
// rendering gives, and that clicks, keys and characters reach the rules.
#include "tests/win32/window/window_fixture.h"

#include "memblock/grid_layout.h"
#include "tests/memblock/block_helpers.h"

#include "app/number_rule.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace zembrit::test {
namespace {

using Cursor = std::pair<int, int>;

const std::string kNoByte = "**";

class MemoryPagesTest : public Win32WindowTest {
protected:
    void Read(std::string_view address, std::string_view length) {
        ShowPage(1);
        SetText(form->EditReadAddress, address);
        SetText(form->EditReadLength, length);
        Click(form->ButtonReadRead);
    }
    void ShowHexEdit() { ShowPage(2); }
    static Cursor CursorOf(const win32::TStringGrid& grid) { return {grid.Col(), grid.Row()}; }
    // Every cell of both grids holds what the block's rendering into
    // in-memory grids gives.
    void ExpectTheGridsShowTheBlock() const {
        TextGrid hex(kHexColumns, 2);
        TextGrid chars(kCharColumns, 2);
        form->MemBlock->ShowInGrids(hex, chars);
        for (const auto& [shown, rendered] :
             {std::pair<const win32::TStringGrid*, const TextGrid*>{form->StringGridHex, &hex},
              {form->StringGridASC, &chars}}) {
            ASSERT_EQ(shown->RowCount(), rendered->RowCount());
            ASSERT_EQ(shown->ColCount(), rendered->ColCount());
            for (int row = 0; row < rendered->RowCount(); ++row) {
                for (int col = 0; col < rendered->ColCount(); ++col) {
                    ASSERT_EQ(shown->Cell(col, row), rendered->Cell(col, row))
                        << "cell (" << col << ", " << row << ")";
                }
            }
        }
    }
    std::uint8_t ByteAt(int hexCol, int row) const {
        const int index =
            TGridLayout(*form->MemBlock).IndexAt(GridKind::Hex, hexCol, row).value_or(-1);
        EXPECT_GE(index, 0);
        return form->MemBlock->Data[static_cast<std::size_t>(index)];
    }
};

TEST_F(MemoryPagesTest, ReadAtAnEvenAddressFillsBothGridsAndTheText) {
    Read("0", "1024");
    ASSERT_EQ(errors, std::vector<std::string>{});
    for (win32::TStringGrid* grid : {form->StringGridHex, form->StringGridASC}) {
        EXPECT_TRUE(GetWindowLongPtrA(grid->Handle(), GWL_STYLE) & WS_VISIBLE);
        EXPECT_EQ(grid->RowCount(), 66);
    }
    ExpectTheGridsShowTheBlock();
    // The banner "ZEMBRIT ...", byte-swapped, begins the hex grid.
    EXPECT_EQ(form->StringGridHex->Cell(1, 1), "45");
    EXPECT_EQ(Text(form->MemoAsc), form->MemBlock->GetText());
    EXPECT_EQ(Text(form->MemoAsc).substr(0, 8), "EZBMIR T");
}

TEST_F(MemoryPagesTest, ReadAtAnOddAddressShowsNoByteBeforeTheFirstAndRefusesTheCursorThere) {
    Read("1", "32");
    ASSERT_EQ(errors, std::vector<std::string>{});
    ExpectTheGridsShowTheBlock();
    // View position 0 would show address 0, outside the block.
    ASSERT_EQ(form->StringGridHex->Cell(1, 1), kNoByte);
    ASSERT_EQ(form->StringGridASC->Cell(0, 1), kNoByte);

    ShowHexEdit();
    ClickCell(*form->StringGridHex, 3, 2);
    ASSERT_EQ(CursorOf(*form->StringGridHex), Cursor(3, 2));
    ClickCell(*form->StringGridHex, 1, 1);
    ClickCell(*form->StringGridASC, 0, 1);
    EXPECT_EQ(CursorOf(*form->StringGridHex), Cursor(3, 2));
    EXPECT_EQ(CursorOf(*form->StringGridASC), Cursor(2, 2));
}

TEST_F(MemoryPagesTest, CursorsMoveTogetherBothWays) {
    Read("0", "1024");
    ShowHexEdit();
    ClickCell(*form->StringGridHex, 5, 3);
    EXPECT_EQ(CursorOf(*form->StringGridHex), Cursor(5, 3));
    EXPECT_EQ(CursorOf(*form->StringGridASC), Cursor(4, 3));
    ClickCell(*form->StringGridASC, 0, 7);
    EXPECT_EQ(CursorOf(*form->StringGridASC), Cursor(0, 7));
    EXPECT_EQ(CursorOf(*form->StringGridHex), Cursor(1, 7));

    SetFocus(form->StringGridHex->Handle());
    Key(VK_RIGHT);
    Key(VK_DOWN);
    EXPECT_EQ(CursorOf(*form->StringGridHex), Cursor(2, 8));
    EXPECT_EQ(CursorOf(*form->StringGridASC), Cursor(1, 8));
    EXPECT_TRUE(form->SyncEnabled);
}

TEST_F(MemoryPagesTest, GridsScrollTogetherBothWays) {
    Read("0", "1024");
    ShowHexEdit();
    SetFocus(form->StringGridHex->Handle());
    Key(VK_NEXT);
    ASSERT_GT(form->StringGridHex->TopRow(), 1);
    EXPECT_EQ(form->StringGridASC->TopRow(), form->StringGridHex->TopRow());

    SetFocus(form->StringGridASC->Handle());
    for (int i = 0; i < 3; ++i) {
        Key(VK_NEXT);
    }
    const int top = form->StringGridASC->TopRow();
    EXPECT_GT(top, form->StringGridHex->TopRow() - 1);
    EXPECT_EQ(form->StringGridHex->TopRow(), top);

    PostMessageA(form->StringGridHex->Handle(), WM_VSCROLL, SB_LINEUP, 0);
    Pump();
    EXPECT_EQ(form->StringGridHex->TopRow(), top - 1);
    EXPECT_EQ(form->StringGridASC->TopRow(), top - 1);
}

TEST_F(MemoryPagesTest, HexTypingTakesTwoHexDigitsOnly) {
    Read("0", "1024");
    ShowHexEdit();
    ClickCell(*form->StringGridHex, 3, 2);
    const std::uint8_t before = ByteAt(3, 2);
    const std::string cellBefore = form->StringGridHex->Cell(3, 2);

    Type("g ");
    EXPECT_EQ(ByteAt(3, 2), before);
    EXPECT_EQ(form->StringGridHex->Cell(3, 2), cellBefore);

    Type("4");
    EXPECT_EQ(ByteAt(3, 2), before);
    Type("2");
    EXPECT_EQ(ByteAt(3, 2), 0x42);
    EXPECT_EQ(form->StringGridASC->Cell(2, 2), "B");
    // The edit stays with its cell when the cursor moves on.
    ClickCell(*form->StringGridHex, 4, 2);
    EXPECT_EQ(CursorOf(*form->StringGridHex), Cursor(4, 2));
    EXPECT_EQ(form->StringGridHex->Cell(3, 2), "42");
    EXPECT_EQ(ByteAt(3, 2), 0x42);
}

TEST_F(MemoryPagesTest, CharacterTypingStoresTheAnsiByteAndWraps) {
    Read("0", "1024");
    ShowHexEdit();
    ClickCell(*form->StringGridASC, 14, 1);
    Type("x\x80"); // "€" in the ANSI code page
    EXPECT_EQ(ByteAt(15, 1), 0x78);
    EXPECT_EQ(ByteAt(16, 1), 0x80);
    EXPECT_EQ(form->StringGridASC->Cell(14, 1), "x");
    EXPECT_EQ(form->StringGridASC->Cell(15, 1), "\x80");
    EXPECT_EQ(form->StringGridHex->Cell(16, 1), "80");
    EXPECT_EQ(CursorOf(*form->StringGridASC), Cursor(0, 2));
    EXPECT_EQ(CursorOf(*form->StringGridHex), Cursor(1, 2));

    // A Unicode "€" from a keyboard arrives as the same byte.
    PostMessageW(GetFocus(), WM_CHAR, 0x20AC, 1);
    Pump();
    EXPECT_EQ(ByteAt(1, 2), 0x80);
}

TEST_F(MemoryPagesTest, ATimeOutShowsTheErrorBoxAndTheNextReadWorks) {
    Read("0", "16");
    ASSERT_EQ(errors, std::vector<std::string>{});
    unit.SetSilentAfterAnswers(0);
    Read("$C000", "32");
    EXPECT_EQ(errors, std::vector<std::string>{"Error waiting for port response."});
    // The pages stay as they were.
    EXPECT_EQ(form->StringGridHex->Cell(0, 1), "000000");

    unit.SetSilentAfterAnswers(std::nullopt);
    errors.clear();
    Read("$C000", "32");
    EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_EQ(form->StringGridHex->Cell(0, 1), "00C000");
    EXPECT_EQ(Text(form->MemoAsc), form->MemBlock->GetText());
}

// What a grid hands on while it handles a message shows in the error box:
// the system's own message, or an internal error.
TEST_F(MemoryPagesTest, AGridsFaultShowsInTheErrorBox) {
    form->StringGridHex->OnError(std::make_exception_ptr(EConvertError("'x' is no number")));
    form->StringGridASC->OnError(std::make_exception_ptr(std::logic_error("broken")));
    EXPECT_EQ(errors, (std::vector<std::string>{"'x' is no number.", "Internal error: broken."}));
}

TEST_F(MemoryPagesTest, TheTextPageShowsThePrintableBytesAndTakesTyping) {
    Read("$C000", "32");
    ShowPage(3);
    ASSERT_TRUE(IsWindowVisible(form->MemoAsc));
    EXPECT_EQ(Text(form->MemoAsc), form->MemBlock->GetText());
    EXPECT_EQ(Text(form->MemoAsc).substr(0, 8), "ERISEDTN");

    SetFocus(form->MemoAsc);
    SendMessageA(form->MemoAsc, EM_SETSEL, 0, 0);
    Type("ab");
    EXPECT_EQ(Text(form->MemoAsc), "ab" + form->MemBlock->GetText());
}

// The longest text page (a block of printable bytes), after a shorter one
// that the user scrolled and typed in: the whole text, past what a user may
// type into the box, from its start, the caret at the start, and the box's
// limit for typing as it was.
TEST_F(MemoryPagesTest, TheLongestTextPageIsWholeFromItsStartAndTheTypingLimitStays) {
    Read("$C000", "32");
    const LRESULT limit = SendMessageA(form->MemoAsc, EM_GETLIMITTEXT, 0, 0);
    std::fill(unit.Memory().begin(), unit.Memory().begin() + 34001, 'A');
    unit.Memory()[33999] = 'Z';
    Read("0", "34001");
    ASSERT_EQ(errors, std::vector<std::string>{});
    ShowPage(3);
    const std::string text = Text(form->MemoAsc);
    ASSERT_EQ(text, form->MemBlock->GetText());
    EXPECT_EQ(text.size(), 34000u);
    EXPECT_GT(static_cast<LRESULT>(text.size()), limit);
    EXPECT_EQ(text.substr(33990), "AAAAAAAAZA") << "the last pair, swapped";
    EXPECT_EQ(SendMessageA(form->MemoAsc, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    DWORD start = 1;
    DWORD end = 1;
    SendMessageA(form->MemoAsc, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 0u);
    EXPECT_EQ(SendMessageA(form->MemoAsc, EM_GETLIMITTEXT, 0, 0), limit);
}

} // namespace
} // namespace zembrit::test
