// The memory workbench of the Win32 window: what a user does with a block
// after reading it, as in the Qt window, through shortcuts, the grids'
// context menu and dialogs only. The rules, texts and keys are the shared
// ones (window/shown_block.h, window/workbench_moves.h,
// window/workbench_texts.h); this is their Win32 front.
//
// - Ctrl+S Save block as (the system's Save dialog), Ctrl+G Go to address,
//   Ctrl+F Find and F3 Find next, anywhere in the window; Ctrl+C on a grid
//   copies its cursor cell's text; the context menu also copies the block
//   as a hex dump.
// - The context menu opens on a right click on either grid, and from the
//   keyboard (the Menu key, Shift+F10) just below the grid's cursor cell.
// - Colours: a byte that the last read changed against the read before has
//   the highlight colour mixed into its background, a byte edited since the
//   last read the hyperlink colour (window/byte_marks.h), through the
//   grids' background hook. Tooltips: over a byte what it is and was, over
//   "**" that no byte is there (one tooltip control over both grids).
// - The block's actions do nothing (and are greyed in the menu) before the
//   first successful Read.
//
// It is told what it follows by the code that knows it: the fetch into the
// grids that a Read has filled them, the edit rules each byte they store
// (window::TFormEvents); the form hands it the messages that concern it
// (OnWindowMessage: the keys of kShortcutKeyMessage, the tooltip's
// questions), and the grids their context menus and mouse moves through
// their events. Every action runs under the window's error policy
// (win32/handler_guard.h) with the workbench's `fail` box.
#pragma once

#include "memblock/grid_layout.h"
#include "win32/workbench/workbench_dialogs.h"
#include "window/form_events.h"
#include "window/shown_block.h"
#include "window/workbench_flows.h"
#include "window/workbench_moves.h"
#include "window/workbench_texts.h"

#include <windows.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zembrit {
class TMemBlock;
}

namespace zembrit::win32 {
class TStringGrid;
} // namespace zembrit::win32

namespace zembrit::win32::workbench {

// What the workbench works on: the window (the parent of its dialogs, menus
// and tooltips), its grids, its fields MemBlock and SyncEnabled, and the way
// to its Hex Edit page. All outlive the workbench.
struct TWorkbenchPlaces {
    HWND window;
    TStringGrid& hexGrid;
    TStringGrid& charGrid;
    const std::unique_ptr<TMemBlock>& block;
    bool& syncEnabled;
    std::function<void()> showHexEditPage;
};

class TWorkbench : public window::TFormEvents, private window::workbench::TWorkbenchFront {
public:
    // Binds the grids' colour, mouse and context menu events.
    explicit TWorkbench(const TWorkbenchPlaces& places);
    ~TWorkbench();
    TWorkbench(const TWorkbench&) = delete;
    TWorkbench& operator=(const TWorkbench&) = delete;

    // A Read has filled the grids: the block's actions work on what they
    // show from now on.
    void GridsFilled() override;
    // The user has edited byte `index` of the window's block, through either
    // grid.
    void ByteStored(std::int32_t index) override;

    // A message of the window that may be the workbench's; its answer, or
    // none when it is not the workbench's.
    std::optional<LRESULT> OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Replaces the dialogs, boxes, menu and clipboard (tests answer them).
    void SetDialogs(WorkbenchDialogs dialogs) { dialogs_ = std::move(dialogs); }

    // The bytes that the grids show.
    const window::workbench::TShownBlock& Shown() const { return flows_.Shown(); }

    // Runs an entry's action as its shortcut or the menu does; Copy takes
    // the cursor cell of `grid` (the hex grid when none).
    void Run(window::workbench::Action action, TStringGrid* grid = nullptr);

    // The tooltip control over both grids.
    HWND ToolTipWindow() const { return tip_; }

private:
    TStringGrid& Grid(GridKind kind) const;
    void MouseMoved(GridKind kind, POINT client);
    // A key of the window's message loop; true when it was a shortcut.
    bool OnKey(const MSG& key);

    void Copy(TStringGrid& grid);

    // The flows' front (window/workbench_flows.h): the Win32 dialogs, boxes,
    // clipboard and cursor moves.
    std::optional<std::filesystem::path> AskSaveFile() override;
    std::optional<std::string> AskGoToAddress() override;
    std::optional<window::workbench::FindRequest>
    AskFind(const window::workbench::FindRequest& last) override;
    void Inform(std::u16string_view notice) override;
    void CopyText(std::u16string_view text) override;
    void MoveCursors(const GridCell& hexCell) override;
    GridCell HexCursor() const override;
    void ShownChanged(bool afterRead) override;

    // The grid's context menu at a point of the screen; from the keyboard
    // just below the cursor cell.
    void OpenMenu(TStringGrid& grid, POINT screen);
    void OpenMenuAtCursor(TStringGrid& grid);
    TStringGrid* GridOf(HWND window) const;

    // Colours and tooltips: the background of a byte's cell, the tooltip of
    // the cell under the mouse. A fault in either is reported once, after
    // the message that asked, and the cells go on plain until the next
    // successful Read.
    void AddToolTips();
    std::optional<COLORREF> CellBackground(GridKind kind, int col, int row);
    std::wstring ToolTipAt(GridKind kind, POINT client);
    void DecorationFailed();
    void Repaint();

    TWorkbenchPlaces places_;
    WorkbenchDialogs dialogs_;
    // The flows and the bytes that the grids show.
    window::workbench::TWorkbenchFlows flows_;
    HWND tip_ = nullptr;
    std::wstring tipText_;
    // Where the mouse was last over each grid, in its client area.
    POINT hexMouse_{-1, -1};
    POINT charMouse_{-1, -1};
    bool decorationFailed_ = false;
    std::string failedText_;
};

} // namespace zembrit::win32::workbench
