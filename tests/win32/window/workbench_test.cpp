// The memory workbench in the Win32 window, against the emulated remote unit:
// each action's road from its shortcut, the context menu (right click, the
// Menu key, Shift+F10) and its dialogs to the shared flows and back (a cursor
// move, a notice, the error box, the clipboard read back, a file written),
// the shown bytes across a failed Read and an edit, and the Go to and Find
// dialogs made in code. The rules and flows themselves are tested in full on
// the toolkit-free code (tests/window/workbench_*_test.cpp): here one or two
// cases a road.
#include "tests/support/read_file.h"
#include "tests/support/temp_folder.h"
#include "tests/win32/window/window_fixture.h"

#include "memblock/grid_layout.h"

#include "blockfile/block_file.h"
#include "blockfile/hex_dump.h"
#include "win32/workbench/workbench.h"
#include "window/byte_marks.h"

#include <commctrl.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zembrit::test {
namespace {

namespace wb = window::workbench;
using Bytes = std::vector<std::uint8_t>;
using Cursor = std::pair<int, int>;

class WorkbenchTest : public Win32WindowTest {
protected:
    WorkbenchTest() : workbench(*form->Workbench) {
        // The handlers go by position: save name, address, find request, notice, failure, menu,
        // clipboard. The two text handlers before the menu differ in string type, UTF-16 for
        // notices and plain bytes for failures. The last one is the program's own function, so
        // copies reach the real clipboard and Clipboard() can read them back.
        workbench.SetDialogs({
            [this](HWND) {
                ++asked;
                return saveName;
            },
            [this](HWND) {
                ++asked;
                return goToText;
            },
            [this](HWND, const wb::FindRequest& last) {
                ++asked;
                lastOffered = last;
                return findRequest;
            },
            [this](HWND, const std::u16string& text) { notices.push_back(text); },
            [this](HWND, const std::string& text) { failures.push_back(text); },
            [this](HWND grid, POINT at, const std::vector<win32::workbench::MenuItem>& items) {
                menus.push_back({grid, at, items});
                return menuChoice;
            },
            win32::workbench::CopyToClipboard,
        });
    }

    void Read(std::string_view address, std::string_view length) {
        ShowPage(1);
        SetText(form->EditReadAddress, address);
        SetText(form->EditReadLength, length);
        Click(form->ButtonReadRead);
    }
    void Poke(std::uint16_t address, const Bytes& bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            unit.Memory()[static_cast<std::uint16_t>(address + i)] = bytes[i];
        }
    }
    Bytes Remote(std::uint16_t address, std::size_t count) const {
        Bytes bytes;
        for (std::size_t i = 0; i < count; ++i) {
            bytes.push_back(unit.Memory()[static_cast<std::uint16_t>(address + i)]);
        }
        return bytes;
    }
    // A key pressed on the focused window with Ctrl and Shift as given, as
    // the message loop gets it.
    void Press(UINT key, bool ctrl, bool shift = false) {
        BYTE state[256];
        GetKeyboardState(state);
        const BYTE was[2] = {state[VK_CONTROL], state[VK_SHIFT]};
        state[VK_CONTROL] = ctrl ? 0x80 : 0;
        state[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(state);
        const UINT down = key == VK_F10 ? WM_SYSKEYDOWN : WM_KEYDOWN;
        const UINT up = key == VK_F10 ? WM_SYSKEYUP : WM_KEYUP;
        const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(key, 0)) << 16;
        PostMessageA(GetFocus(), down, key, 1 | scan);
        PostMessageA(GetFocus(), up, key, 1 | scan | (1LL << 30) | (1LL << 31));
        Pump();
        state[VK_CONTROL] = was[0];
        state[VK_SHIFT] = was[1];
        SetKeyboardState(state);
    }
    static Cursor CursorOf(const win32::TStringGrid& grid) { return {grid.Col(), grid.Row()}; }
    // The hex grid cell that shows a remote address of the block, by the
    // shared layout.
    Cursor HexCellOf(std::uint32_t address) const {
        const std::optional<GridCell> cell =
            TGridLayout(*form->MemBlock)
                .CellOf(GridKind::Hex,
                        static_cast<std::int32_t>(address - form->MemBlock->Address));
        EXPECT_TRUE(cell) << "no cell shows address " << address;
        return cell ? Cursor{cell->col, cell->row} : Cursor{-1, -1};
    }
    static std::wstring Clipboard() {
        std::wstring text;
        if (!OpenClipboard(nullptr)) {
            ADD_FAILURE() << "the clipboard cannot be opened";
            return text;
        }
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
                text = chars;
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
        return text;
    }
    static void ClearClipboard() {
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
    }
    static std::wstring Wide(const std::string& text) { return {text.begin(), text.end()}; }

    struct Menu {
        HWND grid;
        POINT at;
        std::vector<win32::workbench::MenuItem> items;
    };

    // Refers into the form, so it is good as long as the form lives.
    win32::workbench::TWorkbench& workbench;
    // Counts the save, address and find dialogs together; menus are counted by their own list.
    int asked = 0;
    // Empty means that the user cancelled the save dialog. For the optional answers below, no
    // value means the same.
    std::wstring saveName;
    std::optional<std::wstring> goToText;
    std::optional<wb::FindRequest> findRequest;
    std::optional<wb::FindRequest> lastOffered;
    std::optional<wb::Action> menuChoice;
    std::vector<std::u16string> notices;
    std::vector<std::string> failures;
    std::vector<Menu> menus;
};

TEST_F(WorkbenchTest, TheBlocksShortcutsWaitForASuccessfulRead) {
    SetFocus(form->PageControl1);
    // The virtual key codes of letters are their capitals in ASCII, so the characters serve as
    // keys.
    for (const UINT key : {'S', 'G', 'F'}) {
        Press(key, true);
    }
    Press(VK_F3, false);
    EXPECT_EQ(asked, 0);
    // An acknowledgement of 0x00 makes the unit refuse, so this Read fails and must not unlock the
    // shortcuts.
    unit.SetAcknowledgementOverride(0x00);
    Read("$0100", "16");
    ASSERT_EQ(errors.size(), 1U);
    Press('G', true);
    EXPECT_EQ(asked, 0);
    unit.SetAcknowledgementOverride(std::nullopt);
    Read("$0100", "16");
    // Still the one error of the refused Read, so the second Read went through.
    ASSERT_EQ(errors.size(), 1U);
    Press('G', true);
    EXPECT_EQ(asked, 1);
    // The window itself is as before.
    EXPECT_EQ(Text(form->StatusBar), "V1.0");
}

// The format by the extension is the shared rule's: one extension here.
TEST_F(WorkbenchTest, CtrlSSavesTheShownBlockWithItsEditsByTheExtension) {
    Poke(0x0100, {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17});
    Read("$0100", "8");
    // An edit in the character grid: the cursor's byte becomes 'x'.
    ShowPage(2);
    ClickCell(*form->StringGridASC, 0, 1);
    Type("x");
    Bytes expected = Remote(0x0100, 8);
    expected[TGridLayout(*form->MemBlock).IndexAt(GridKind::Chars, 0, 1).value_or(-1)] = 'x';

    const TempFolder folder;
    saveName = (folder / "block.hex").wstring();
    Press('S', true);
    EXPECT_EQ(ReadFile(folder / "block.hex"),
              blockfile::EncodeBlock(blockfile::BlockFormat::IntelHex, 0x0100, expected));
    // Cancelled (the dialog gives no name): nothing is written.
    std::filesystem::remove(folder / "block.hex");
    saveName.clear();
    Press('S', true);
    EXPECT_FALSE(std::filesystem::exists(folder / "block.hex"));
    EXPECT_EQ(failures, std::vector<std::string>{});
}

// What the failure's box says is the shared flows' (workbench_edge_rules_test).
TEST_F(WorkbenchTest, AFileThatCannotBeWrittenIsReported) {
    Read("$0100", "8");
    const TempFolder folder;
    saveName = (folder / "no-such-folder" / "block.bin").wstring();
    Press('S', true);
    ASSERT_EQ(failures.size(), 1U);
    EXPECT_TRUE(failures[0].starts_with("Cannot write ")) << failures[0];
    EXPECT_NE(failures[0].find("block.bin"), std::string::npos) << failures[0];
}

TEST_F(WorkbenchTest, AFailedReadLeavesTheWorkbenchOnTheBlockTheGridsShow) {
    Poke(0x0200, Bytes(16, 0x41));
    Read("$0200", "16");
    // New bytes in the unit make the two states tell apart: 0x41 is what the grids show, 0x42 what
    // the refused Read was after.
    Poke(0x0200, Bytes(16, 0x42));
    // The unit refuses after the exchange began: the window's block may hold
    // a part of the new bytes, the grids show the old ones.
    unit.SetAcknowledgementOverride(0x00);
    Read("$0200", "16");
    ASSERT_EQ(errors.size(), 1U);
    // Set before the message is posted, because the menu recorder answers with it at once, inside
    // the Pump.
    menuChoice = wb::Action::CopyHexDump;
    PostMessageA(form->StringGridHex->Handle(), WM_CONTEXTMENU,
                 reinterpret_cast<WPARAM>(form->StringGridHex->Handle()), MAKELPARAM(10, 10));
    Pump();
    EXPECT_EQ(Clipboard(), Wide(blockfile::HexDumpText(0x0200, Bytes(16, 0x41))));
}

// Which address has which cell, and the notices, are the shared rules'.
TEST_F(WorkbenchTest, CtrlGMovesBothCursorsToTheAddressOnTheHexEditPage) {
    Read("$0101", "64");
    ShowPage(0);
    SetFocus(form->EditPrintX);
    const struct {
        const wchar_t* text;
        std::optional<std::uint32_t> address;
        const char16_t* notice;
    } cases[] = {
        {L"$0102", 0x0102, u""},
        {L"$0200", std::nullopt, u"Address $0200 is outside the block."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + wcslen(c.text)));
        notices.clear();
        const Cursor before = CursorOf(*form->StringGridHex);
        goToText = c.text;
        Press('G', true);
        if (c.address) {
            const Cursor cell = HexCellOf(*c.address);
            EXPECT_EQ(CursorOf(*form->StringGridHex), cell);
            EXPECT_EQ(CursorOf(*form->StringGridASC), Cursor(cell.first - 1, cell.second));
            EXPECT_EQ(SendMessageA(form->PageControl1, TCM_GETCURSEL, 0, 0), 2);
            EXPECT_EQ(GetFocus(), form->StringGridHex->Handle());
            EXPECT_EQ(notices, std::vector<std::u16string>{});
        } else {
            EXPECT_EQ(CursorOf(*form->StringGridHex), before);
            EXPECT_EQ(notices, std::vector<std::u16string>{c.notice});
        }
    }
    goToText = L"$12G";
    Press('G', true);
    EXPECT_EQ(failures, std::vector<std::string>{"'$12G' is not a valid integer value."});
    // Cancelled: nothing happens.
    goToText.reset();
    Press('G', true);
    EXPECT_EQ(failures.size(), 1U);
}

TEST_F(WorkbenchTest, CtrlFFindsFromTheCursorAndF3FindsTheNext) {
    Poke(0x0300, Bytes(48, 0));
    Poke(0x0304, {'A', 'B'});
    Poke(0x0324, {'A', 'B'});
    Read("$0300", "48");
    findRequest = wb::FindRequest{u"AB", true};
    Press('F', true);
    EXPECT_EQ(CursorOf(*form->StringGridHex), HexCellOf(0x0304));
    EXPECT_EQ(GetFocus(), form->StringGridHex->Handle());
    Press(VK_F3, false);
    EXPECT_EQ(CursorOf(*form->StringGridHex), HexCellOf(0x0324));
    EXPECT_EQ(asked, 1);
    // Find offers the last request; what it does not find leaves the cursor.
    findRequest = wb::FindRequest{u"41 43", false};
    Press('F', true);
    EXPECT_EQ(lastOffered, (wb::FindRequest{u"AB", true}));
    EXPECT_EQ(notices,
              std::vector<std::u16string>{u"The block does not hold the bytes \"41 43\"."});
    EXPECT_EQ(CursorOf(*form->StringGridHex), HexCellOf(0x0324));
}

TEST_F(WorkbenchTest, CtrlCCopiesTheFocusedGridsCursorCell) {
    // The two bytes tell the cells apart: by the swap the first position shows $0401, the
    // character '1', and the second shows $0400, the byte 0x80.
    Poke(0x0400, {0x80, 0x31});
    Read("$0400", "2");
    ShowPage(2);
    ClearClipboard();
    ClickCell(*form->StringGridASC, 0, 1); // the byte at $0401: '1'
    Press('C', true);
    EXPECT_EQ(Clipboard(), L"1");
    ClickCell(*form->StringGridHex, 2, 1); // the byte at $0400
    // The hex grid copies the byte's two digits, where the character grid copies the character it
    // stands for.
    Press('C', true);
    EXPECT_EQ(Clipboard(), L"80");
    ClickCell(*form->StringGridASC, 1, 1);
    Press('C', true);
    EXPECT_EQ(Clipboard(), L"\u20AC"); // Windows-1252
    // Ctrl+C elsewhere is not the grid's.
    SetFocus(form->EditReadAddress);
    ClearClipboard();
    Press('C', true);
    EXPECT_EQ(Clipboard(), L"");
}

TEST_F(WorkbenchTest, TheContextMenuOffersTheWorkbenchAndRunsTheChoice) {
    // Before a Read the block's entries are greyed.
    ShowPage(2);
    PostMessageA(form->StringGridHex->Handle(), WM_CONTEXTMENU,
                 reinterpret_cast<WPARAM>(form->StringGridHex->Handle()), MAKELPARAM(5, 6));
    Pump();
    ASSERT_EQ(menus.size(), 1U);
    EXPECT_EQ(menus[0].at.x, 5);
    EXPECT_EQ(menus[0].at.y, 6);
    // The shared menu, entry by entry; only what works before a Read enabled.
    ASSERT_EQ(menus[0].items.size(), wb::kGridMenu.size());
    for (std::size_t i = 0; i < wb::kGridMenu.size(); ++i) {
        const auto& item = menus[0].items[i];
        ASSERT_EQ(item.entry.has_value(), wb::kGridMenu[i].has_value()) << i;
        if (item.entry) {
            EXPECT_EQ(item.entry->action, wb::kGridMenu[i]->action) << i;
            EXPECT_EQ(item.enabled, !wb::NeedsARead(item.entry->action)) << i;
        }
    }

    Read("$0500", "32");
    ShowPage(2);
    menuChoice = wb::Action::GoToAddress;
    goToText = L"$0510";
    PostMessageA(form->StringGridASC->Handle(), WM_CONTEXTMENU,
                 reinterpret_cast<WPARAM>(form->StringGridASC->Handle()), MAKELPARAM(5, 6));
    Pump();
    ASSERT_EQ(menus.size(), 2U);
    EXPECT_EQ(menus[1].grid, form->StringGridASC->Handle());
    for (const auto& item : menus[1].items) {
        EXPECT_TRUE(item.enabled);
    }
    EXPECT_EQ(CursorOf(*form->StringGridHex), HexCellOf(0x0510));
}

TEST_F(WorkbenchTest, ARightClickOpensTheMenuWhereTheMouseIs) {
    Read("$0500", "32");
    ShowPage(2);
    const HWND grid = form->StringGridHex->Handle();
    PostMessageA(grid, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(40, 30));
    // Windows makes the context menu message out of the button's release, and gives the point in
    // screen coordinates. That is why the expected point is converted below.
    PostMessageA(grid, WM_RBUTTONUP, 0, MAKELPARAM(40, 30));
    Pump();
    ASSERT_EQ(menus.size(), 1U);
    POINT at{40, 30};
    ClientToScreen(grid, &at);
    EXPECT_EQ(menus[0].grid, grid);
    EXPECT_EQ(menus[0].at.x, at.x);
    EXPECT_EQ(menus[0].at.y, at.y);
}

TEST_F(WorkbenchTest, TheKeyboardOpensTheContextMenuJustBelowTheCursorCell) {
    Read("$0600", "64");
    ShowPage(2);
    ClickCell(*form->StringGridHex, 4, 3);
    const Cursor cursor = CursorOf(*form->StringGridHex);
    SetFocus(form->StringGridHex->Handle());
    Press(VK_APPS, false);
    Press(VK_F10, false, true);
    ASSERT_EQ(menus.size(), 2U);
    // Column 4, row 3: below the fixed row and two rows, right of the label
    // column and three byte columns.
    const win32::TStringGrid& grid = *form->StringGridHex;
    const RECT cell = CellRect(grid, cursor.first, cursor.second);
    POINT below{cell.left, cell.bottom + 1};
    ClientToScreen(grid.Handle(), &below);
    for (const Menu& menu : menus) {
        EXPECT_EQ(menu.grid, grid.Handle());
        EXPECT_EQ(menu.at.x, below.x);
        EXPECT_EQ(menu.at.y, below.y);
    }
    // F10 alone is no menu.
    Press(VK_F10, false);
    EXPECT_EQ(menus.size(), 2U);
}

TEST_F(WorkbenchTest, AnEditAfterAFailedReadCountsOnlyWhereTheUserStoredAByte) {
    Poke(0x0700, Bytes(16, 0x41));
    Read("$0700", "16");
    unit.SetAcknowledgementOverride(0x00);
    Poke(0x0700, Bytes(16, 0x42));
    Read("$0700", "16");
    ASSERT_EQ(errors.size(), 1U);
    ShowPage(2);
    // A refused key in the hex grid stores nothing; two hex digits store
    // the byte, which the workbench then shows.
    ClickCell(*form->StringGridHex, 3, 1);
    Type("g");
    Key(VK_ESCAPE);
    ClickCell(*form->StringGridHex, 4, 1);
    Type("7F");
    Key(VK_RETURN);
    Bytes expected(16, 0x41);
    expected[static_cast<std::size_t>(
        TGridLayout(*form->MemBlock).IndexAt(GridKind::Chars, 3, 1).value_or(-1))] = 0x7F;
    const auto shown = workbench.Shown().Bytes();
    EXPECT_EQ(Bytes(shown.begin(), shown.end()), expected);
    EXPECT_EQ(workbench.Shown().Story(
                  TGridLayout(*form->MemBlock).IndexAt(GridKind::Chars, 3, 1).value_or(-1)),
              (ByteHistory{ByteStory::EditedLocally, 0x41}));
    EXPECT_EQ(workbench.Shown().Story(
                  TGridLayout(*form->MemBlock).IndexAt(GridKind::Chars, 2, 1).value_or(-1)),
              ByteHistory{});
}

TEST_F(WorkbenchTest, ChangedAndEditedBytesArePaintedInTheirColours) {
    Poke(0x0800, Bytes(16, 0x10));
    Read("$0800", "16");
    Poke(0x0803, {0x99});
    Read("$0800", "16");
    ShowPage(2);
    ClickCell(*form->StringGridASC, 10, 1);
    Type("z");
    ClickCell(*form->StringGridHex, 16, 1); // the cursor away from both
    const auto mix = [](int accent) {
        const COLORREF base = GetSysColor(COLOR_WINDOW);
        const COLORREF with = GetSysColor(accent);
        const wb::Rgb rgb = wb::MarkBackground({GetRValue(base), GetGValue(base), GetBValue(base)},
                                               {GetRValue(with), GetGValue(with), GetBValue(with)});
        return RGB(rgb.red, rgb.green, rgb.blue);
    };
    const Cursor changed = HexCellOf(0x0803);
    const std::int32_t editedIndex =
        TGridLayout(*form->MemBlock).IndexAt(GridKind::Chars, 10, 1).value_or(-1);
    const Cursor edited = HexCellOf(0x0800 + static_cast<std::uint32_t>(editedIndex));
    const Cursor plain = HexCellOf(0x0806);
    // The hooks of both grids.
    for (const auto& [grid, shift] :
         {std::pair{form->StringGridHex, 0}, std::pair{form->StringGridASC, -1}}) {
        EXPECT_EQ(grid->OnCellBackground(changed.first + shift, changed.second),
                  mix(COLOR_HIGHLIGHT));
        EXPECT_EQ(grid->OnCellBackground(edited.first + shift, edited.second), mix(COLOR_HOTLIGHT));
        EXPECT_EQ(grid->OnCellBackground(plain.first + shift, plain.second), std::nullopt);
    }
    // What the hex grid paints: a pixel inside each cell, off its text.
    const win32::TStringGrid& grid = *form->StringGridHex;
    HDC screen = GetDC(grid.Handle());
    RECT client;
    GetClientRect(grid.Handle(), &client);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    SendMessageA(grid.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
    const auto pixel = [&](Cursor at) {
        const RECT cell = CellRect(grid, at.first, at.second);
        return GetPixel(memory, cell.right - 2, cell.top + 1);
    };
    EXPECT_EQ(pixel(changed), mix(COLOR_HIGHLIGHT));
    EXPECT_EQ(pixel(edited), mix(COLOR_HOTLIGHT));
    EXPECT_EQ(pixel(plain), GetSysColor(COLOR_WINDOW));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(grid.Handle(), screen);
}

TEST_F(WorkbenchTest, TheTooltipSaysWhatTheByteUnderTheMouseIs) {
    Poke(0x0902, {0x41, 0x05});
    Read("$0901", "3");
    ShowPage(2);
    const HWND tip = workbench.ToolTipWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
    const auto tipOver = [&](win32::TStringGrid& grid, int col, int row) {
        const RECT cell = CellRect(grid, col, row);
        SendMessageA(grid.Handle(), WM_MOUSEMOVE, 0,
                     MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
        NMTTDISPINFOW ask{};
        ask.hdr.hwndFrom = tip;
        ask.hdr.idFrom = reinterpret_cast<UINT_PTR>(grid.Handle());
        ask.hdr.code = TTN_GETDISPINFOW;
        SendMessageW(form->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&ask));
        return std::wstring(ask.lpszText != nullptr ? ask.lpszText : L"");
    };
    // By the byte swap, hex cell (1, 1) stands for $0900, before the block;
    // (2, 1) shows $0903 and (3, 1) shows $0902, as do character cells
    // (1, 1) and (2, 1).
    const std::wstring a =
        L"Address 000902\nByte 41 hex, 65 decimal, 01000001 binary\nCharacter: A";
    EXPECT_EQ(tipOver(*form->StringGridHex, 3, 1), a);
    EXPECT_EQ(tipOver(*form->StringGridASC, 2, 1), a);
    // Across the byte swap: (2, 1) shows the next byte, $0903.
    EXPECT_EQ(tipOver(*form->StringGridHex, 2, 1).substr(0, 15), L"Address 000903\n");
    EXPECT_EQ(tipOver(*form->StringGridHex, 1, 1), L"no byte of the block here");
    // The label column: no tooltip.
    EXPECT_EQ(tipOver(*form->StringGridHex, 0, 1), L"");
    // The tooltip learns of the mouse from what the grids relay: nothing
    // stands between a grid and its class's own window procedure.
    for (const HWND grid : {form->StringGridHex->Handle(), form->StringGridASC->Handle()}) {
        EXPECT_EQ(GetWindowLongPtrW(grid, GWLP_WNDPROC),
                  static_cast<LONG_PTR>(GetClassLongPtrW(grid, GCLP_WNDPROC)));
    }
}

// The dialogs made in code, answered through their windows.
TEST_F(WorkbenchTest, TheGoToDialogGivesTheTypedAddressOrNothing) {
    // Gives a function that fills in the dialog and presses a button. The command is posted, so it
    // waits until the dialog handles its messages. The address is typed in both cases, so an empty
    // result after Cancel shows that the typed text was dropped.
    const auto answer = [](bool ok) {
        return [ok](HWND dialog) {
            SetDlgItemTextW(dialog, win32::workbench::kDialogEditId, L"$0102");
            PostMessageW(dialog, WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
        };
    };
    EXPECT_EQ(win32::workbench::AskAddress(form->Handle(), answer(true)), L"$0102");
    EXPECT_EQ(win32::workbench::AskAddress(form->Handle(), answer(false)), std::nullopt);
}

TEST_F(WorkbenchTest, TheFindDialogOffersTheLastRequestAndGivesTheNewOne) {
    std::wstring offered;
    bool textChosen = false;
    const auto result =
        win32::workbench::AskFind(form->Handle(), wb::FindRequest{u"AB", true}, [&](HWND dialog) {
            // What the dialog offers is read before anything is changed, and checked after it has
            // closed.
            wchar_t text[32];
            GetDlgItemTextW(dialog, win32::workbench::kDialogEditId, text, 32);
            offered = text;
            textChosen = IsDlgButtonChecked(dialog, win32::workbench::kDialogTextId) == BST_CHECKED;
            // Tab from the pattern lands on the chosen kind.
            SendMessageW(dialog, WM_NEXTDLGCTL, 0, FALSE);
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, win32::workbench::kDialogTextId));
            SetDlgItemTextW(dialog, win32::workbench::kDialogEditId, L"4A 4B");
            // Clears the other buttons in the range of ids and checks the hex one, so the new
            // request differs from the old in its kind as well as its text.
            CheckRadioButton(dialog, win32::workbench::kDialogHexId,
                             win32::workbench::kDialogTextId, win32::workbench::kDialogHexId);
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        });
    EXPECT_EQ(offered, L"AB");
    EXPECT_TRUE(textChosen);
    // The pattern comes back as typed, its space included, with false for the hex kind.
    EXPECT_EQ(result, (wb::FindRequest{u"4A 4B", false}));
}

} // namespace
} // namespace zembrit::test
