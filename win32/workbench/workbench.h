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
// It attaches by subclassing the form and both grids: it sees the keys of
// kShortcutKeyMessage, notices a Read that has filled the grids (the grids
// are shown anew); the window's edit handlers tell it of each byte they store
// (ByteEdited). Every action runs under the window's error policy
// (win32/handler_guard.h) with the workbench's `fail` box.
#pragma once

#include "memblock/grid_layout.h"
#include "win32/workbench/workbench_dialogs.h"
#include "window/shown_block.h"
#include "window/workbench_moves.h"
#include "window/workbench_texts.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

namespace zembrit::win32 {
class TForm1;
class TStringGrid;
} // namespace zembrit::win32

namespace zembrit::win32::workbench {

class TWorkbench {
public:
    explicit TWorkbench(TForm1& form);
    ~TWorkbench();
    TWorkbench(const TWorkbench&) = delete;
    TWorkbench& operator=(const TWorkbench&) = delete;

    // Replaces the dialogs, boxes, menu and clipboard (tests answer them).
    void SetDialogs(WorkbenchDialogs dialogs) { dialogs_ = std::move(dialogs); }

    // The user has edited byte `index` of the window's block, through either
    // grid: the edit handlers tell it once the byte is stored.
    void ByteEdited(std::int32_t index);

    // The bytes that the grids show.
    const window::workbench::TShownBlock& Shown() const { return shown_; }

    // Runs an entry's action as its shortcut or the menu does; Copy takes
    // the cursor cell of `grid` (the hex grid when none).
    void Run(window::workbench::Action action, TStringGrid* grid = nullptr);

    // The tooltip control over both grids.
    HWND ToolTipWindow() const { return tip_; }

private:
    static LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK GridProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnFormMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnGridMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // A key of the window's message loop; true when it was a shortcut.
    bool OnKey(const MSG& key);

    void SaveBlockAs();
    void GoToAddress();
    void Find();
    void FindNext();
    void SearchFrom(std::int32_t from);
    void Copy(TStringGrid& grid);
    void CopyHexDump();

    // The grid's context menu at a point of the screen; from the keyboard
    // just below the cursor cell.
    void OpenMenu(TStringGrid& grid, POINT screen);
    void OpenMenuAtCursor(TStringGrid& grid);
    // Both grids' cursors to the byte of a hex grid cell, on the Hex Edit
    // page: one move of each, without the window's linking of the two.
    void MoveCursors(const GridCell& hexCell);
    // The index of the byte under the hex grid's cursor, -1 for none.
    std::int32_t CursorIndex() const;
    TStringGrid* GridOf(HWND window) const;

    // Colours and tooltips: the background of a byte's cell, the tooltip of
    // the cell under the mouse. A fault in either is reported once, after
    // the message that asked, and the cells go on plain until the next
    // successful Read.
    void AddToolTips();
    std::optional<COLORREF> CellBackground(GridKind kind, int col, int row);
    std::wstring ToolTipAt(TStringGrid& grid, POINT client);
    void DecorationFailed();
    void Repaint();

    TForm1& form_;
    WorkbenchDialogs dialogs_;
    window::workbench::TShownBlock shown_;
    window::workbench::FindRequest lastFind_;
    // Set when a grid is shown anew, which a Read that fills them does.
    bool gridsRefilled_ = false;
    HWND formWindow_;
    HWND hexWindow_;
    HWND charWindow_;
    HWND tip_ = nullptr;
    std::wstring tipText_;
    // Where the mouse was last over each grid, in its client area.
    POINT hexMouse_{-1, -1};
    POINT charMouse_{-1, -1};
    bool decorationFailed_ = false;
    std::string failedText_;
    WNDPROC formProc_ = nullptr;
    WNDPROC hexProc_ = nullptr;
    WNDPROC charProc_ = nullptr;
};

// Gives the window its workbench.
std::unique_ptr<TWorkbench> AttachWorkbench(TForm1& form);

} // namespace zembrit::win32::workbench
