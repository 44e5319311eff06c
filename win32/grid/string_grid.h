// TStringGrid: the classic editable string grid as a native Win32 control.
//
// Coordinates are classic grid coordinates (column, row), counted from 0, the
// fixed cells included: with one fixed row, row 0 holds the column headers;
// with one fixed column, column 0 holds the row labels. Fixed cells are drawn
// as headers: they cannot be selected and stay at the top and left while the
// rest scrolls, a row or a column at a time.
//
// Cell texts are bytes of the Windows-1252 code page, '\0' included. The grid
// draws them and takes typed characters through that code page, whatever the
// system's own ANSI code page is, so typing "€" gives the byte 0x80 and the
// byte 0x80 shows as "€". A typed character outside the code page has no byte
// and is dropped.
//
// Events (called directly, during the call or the message that causes them):
// - OnSelectCell: asked before every move of the cursor, by mouse, keyboard,
//   Tab or SetCol/SetRow; canSelect is true on entry, false refuses the move,
//   which then does not happen (cursor and any open editor stay). A set to the
//   current value asks nothing. Resizes place the cursor without asking: it
//   keeps its cell while that cell exists, else it goes to the nearest one.
// - OnTopLeftChanged: the grid has scrolled, vertically or sideways (once per
//   direction).
// - OnGetEditMask: asked when a cell's in-place editor opens; a classic mask
//   (">AA": two letters or digits, upper-cased) applies to the editor, which
//   reports and stores its text with an unfilled position as a blank.
// - OnSetEditText: after each change of the editor's text, and once more when
//   the editor closes (also when a cursor move closes it), always with the
//   column and row of the edited cell. The last report carries the text that
//   the cell keeps.
// - OnKeyPress: once per typed character (also Backspace 0x08, Enter 0x0D and
//   Escape 0x1B) while the grid or its editor has the focus. Setting the key
//   to '\0' discards it; another character replaces it. A key whose handler
//   moved the cursor or changed the cursor cell's text has been dealt with by
//   the handler and goes no further (it opens no editor and types nothing).
//
// Editing opens on any typed key (with the cell's text selected, so the key
// replaces it), on Enter, F2 and a double click, always on the cursor cell.
// In the editor Enter keeps the text, Escape restores the cell's text, and
// leaving the editor (focus on another control of the window, a cursor move,
// Tab) keeps the text. Focus that leaves the window (another program, a
// message box) leaves the editor open.
//
// Bulk updates: between Hide and Show, SetCell and the dimension setters only
// record; Show lays the grid out and paints once.
//
// An exception that leaves an event handler while the grid handles a window
// message cannot travel through the system's message dispatch: the grid hands
// it to OnError (without one, the program ends, as with an exception that
// nobody catches). Exceptions of handlers called from a direct call (SetCol,
// SetTopRow) reach the caller.
//
// Failures: EGridIndex (win32/grid/errors.h) for a cell, column, row or count
// outside the grid.
//
// The sources are split by concern: string_grid.cpp (the window, dimensions,
// cells, bulk updates), string_grid_paint.cpp (geometry, scroll bars,
// painting), string_grid_cursor.cpp (the cursor, Tab, scrolling),
// string_grid_keys.cpp (keys, mouse, wheel) and string_grid_editor.cpp (the
// in-place editor and its mask).
#pragma once

#include "win32/grid/edit_mask.h"
#include "window/grid_cells.h"

#include <windows.h>

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zembrit::win32 {

class TStringGrid {
public:
    // Creates the grid as a child window of `parent`, hidden (the classic grid
    // starts with 5 x 5 cells, one fixed row and one fixed column). Registers
    // the window class on first use.
    TStringGrid(HWND parent, int controlId, int x, int y, int width, int height);
    ~TStringGrid();
    TStringGrid(const TStringGrid&) = delete;
    TStringGrid& operator=(const TStringGrid&) = delete;

    HWND Handle() const { return hwnd_; }
    // The grid behind a window, or null for any other window.
    static TStringGrid* FromHandle(HWND window);

    // --- what the memory block fills a grid through ---
    int ColCount() const { return cells_.Cols(); }
    void SetColCount(int count);
    int RowCount() const { return cells_.Rows(); }
    void SetRowCount(int count);
    void SetColWidth(int col, int widthPx);
    void SetCell(int col, int row, std::string_view bytes);
    // Begins a bulk update (committing an open editor), then hides the window.
    void Hide();
    // Ends the bulk update, lays the grid out, then shows the window.
    void Show();
    bool Updating() const { return updating_; }

    // --- classic grid settings ---
    std::string Cell(int col, int row) const;
    // The same bytes without a copy, valid until the cell or the size changes.
    std::string_view CellBytes(int col, int row) const;
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int count); // 0 or 1, less than the column count
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int count); // 0 or 1, less than the row count
    void SetDefaultColWidth(int widthPx);
    void SetDefaultRowHeight(int heightPx);
    int DefaultRowHeight() const { return defaultRowHeight_; }
    int ColWidth(int col) const;
    int Col() const { return col_; }
    int Row() const { return row_; }
    void SetCol(int col);
    void SetRow(int row);
    // Moves the cursor to a cell in one move, which OnSelectCell is asked for
    // once, and scrolls it into view; a move to the cursor cell does nothing.
    // EGridIndex for a cell that is not a data cell.
    void SetCursor(int col, int row);
    int TopRow() const { return topRow_; }   // the first scrollable row in sight
    void SetTopRow(int row);                 // a set to the current value does nothing
    int LeftCol() const { return leftCol_; } // the first scrollable column in sight
    void SetTabMovesToNextCell(bool moves) { tabMoves_ = moves; }
    void SetEditable(bool editable);
    // Each scroll bar is shown when the cells do not fit; off: never shown.
    void SetScrollBars(bool vertical, bool horizontal);
    // For the cells, the fixed cells and the editor; also by WM_SETFONT. The
    // grid does not own the font; it stays in use until replaced.
    void SetFont(HFONT font);
    HFONT Font() const { return font_; }

    // --- geometry ---
    // The cell's rectangle in the client area (its grid lines excluded);
    // false when it is out of sight.
    bool CellRect(int col, int row, RECT& rect) const;
    // The cell at a point of the client area, a cell's lines after it
    // counting as the cell; false where no cell is.
    bool HitTest(int x, int y, int& col, int& row) const;

    // --- the in-place editor ---
    bool Editing() const { return editor_ != nullptr; }
    HWND EditorHandle() const { return editor_; }
    // Opens the editor on the cursor cell, its text selected (if editable).
    void OpenEditor();
    // Closes an open editor, keeping its text.
    void CommitEditor();

    // --- events ---
    std::function<void(int col, int row, bool& canSelect)> OnSelectCell;
    std::function<void()> OnTopLeftChanged;
    std::function<void(int col, int row, std::string& mask)> OnGetEditMask;
    std::function<void(int col, int row, const std::string& text)> OnSetEditText;
    std::function<void(char& key)> OnKeyPress;
    std::function<void(std::exception_ptr)> OnError;
    // Asked while a data cell other than the cursor cell is painted: a
    // background colour of its own, or none for the window colour. Without
    // it every such cell has the window colour.
    std::function<std::optional<COLORREF>(int col, int row)> OnCellBackground;
    // The mouse has moved over the grid, to a point of its client area.
    std::function<void(POINT client)> OnMouseMove;
    // Every mouse message the grid gets (moves, buttons pressed and released,
    // in its client area), as it comes, before the grid acts on it, with the
    // point on the screen and no time: what a tooltip control is given to
    // relay (TTM_RELAYEVENT).
    std::function<void(const MSG& message)> OnMouseMessage;
    // A context menu is asked for on the grid: at a point of the screen, or
    // from the keyboard (the Menu key, Shift+F10). Without it the grid's
    // parent is asked, as Windows does.
    std::function<void(std::optional<POINT> screen)> OnContextMenu;

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK EditorProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT HandleEditor(UINT msg, WPARAM wp, LPARAM lp);
    void ReportError(std::exception_ptr error);

    // --- layout and painting (string_grid_paint.cpp) ---
    int RowHeight() const { return defaultRowHeight_ + kGridLine; }
    int ColSpan(int col) const { return ColWidth(col) + kGridLine; }
    SIZE ClientSize() const;
    // Scrollable rows and columns wholly in sight below and right of the fixed ones.
    int VisibleRows() const;
    int VisibleColsFrom(int left) const;
    int MaxTopRow() const;
    int MaxLeftCol() const;
    void Layout();
    void UpdateScrollBars();
    void InvalidateCell(int col, int row);
    void Paint(HDC dc, const RECT& area);

    // --- cursor and scrolling (string_grid_cursor.cpp) ---
    void CheckCell(int col, int row) const;
    bool IsDataCell(int col, int row) const;
    bool AskSelect(int col, int row);
    // Asks OnSelectCell and moves; false if refused (or the target is the cursor).
    bool MoveCursor(int col, int row);
    void PlaceCursorQuietly();
    void ScrollTo(int topRow, int leftCol);
    void ScrollIntoView(int col, int row);
    void StepByTab(bool forward);

    // --- keys, mouse, wheel and scroll bars (string_grid_keys.cpp) ---
    bool HandleNavigationKey(UINT key);
    // A character typed into the grid or its editor, as WM_CHAR gives it.
    void HandleChar(WPARAM wp, bool fromEditor);
    void HandleTab(bool forward);
    void HandleClick(int x, int y, bool twice);
    void HandleWheel(int delta);
    void HandleScroll(int bar, int code);

    // --- the editor (string_grid_editor.cpp) ---
    // Opens the editor and types the key into it.
    void OpenEditorWith(char typed);
    void CloseEditor(bool keep);
    void EditorTyped(char ch);
    void EditorTextChanged();
    std::string EditorText() const;
    void SetEditorText(std::string_view text, int selStart, int selEnd);
    void PositionEditor();

    static constexpr int kGridLine = 1;

    HWND hwnd_ = nullptr;
    TGridCells cells_;
    std::vector<int> colWidths_; // per column; -1: the default width
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int col_ = 1;
    int row_ = 1;
    int topRow_ = 1;
    int leftCol_ = 1;
    bool tabMoves_ = false;
    bool editable_ = true;
    bool updating_ = false;
    bool inLayout_ = false;
    bool vScroll_ = true;
    bool hScroll_ = true;
    HFONT font_ = nullptr;
    int wheelRest_ = 0;

    HWND editor_ = nullptr;
    int editCol_ = -1;
    int editRow_ = -1;
    TEditMask mask_;
    std::string lastReported_;
    bool closing_ = false;
};

} // namespace zembrit::win32
