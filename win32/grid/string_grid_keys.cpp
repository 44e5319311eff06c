// Keys, mouse, wheel and scroll bars of a string grid: which typed keys reach
// OnKeyPress and how its answer is applied, the navigation keys, clicks, and
// scrolling by the user.
#include "win32/grid/ansi_text.h"
#include "win32/grid/string_grid.h"

#include <algorithm>

namespace zembrit::win32 {
namespace {

// GetKeyState sets the high bit of its signed result for a key that is down, which makes it
// negative.
bool KeyDown(int key) {
    return GetKeyState(key) < 0;
}

} // namespace

// Returns true for each key it knows, even if the cursor could not move, and false for a key left
// to the caller. Targets are held to the data cells, so at an edge MoveCursor sees the same cell
// and does nothing.
bool TStringGrid::HandleNavigationKey(UINT key) {
    const bool ctrl = KeyDown(VK_CONTROL);
    int col = col_;
    int row = row_;
    switch (key) {
    case VK_LEFT:
        col = std::max(fixedCols_, col - 1);
        break;
    case VK_RIGHT:
        col = std::min(cells_.Cols() - 1, col + 1);
        break;
    case VK_UP:
        row = std::max(fixedRows_, row - 1);
        break;
    case VK_DOWN:
        row = std::min(cells_.Rows() - 1, row + 1);
        break;
    case VK_PRIOR:
        // A page is the number of whole rows in sight. With one fixed row and 10 visible, row 4
        // gives -6, which is raised to 1.
        row = std::max(fixedRows_, row - VisibleRows());
        break;
    case VK_NEXT:
        row = std::min(cells_.Rows() - 1, row + VisibleRows());
        break;
    case VK_HOME:
        col = fixedCols_;
        if (ctrl) {
            row = fixedRows_;
        }
        break;
    case VK_END:
        col = cells_.Cols() - 1;
        if (ctrl) {
            row = cells_.Rows() - 1;
        }
        break;
    case VK_TAB:
        HandleTab(!KeyDown(VK_SHIFT));
        return true;
    case VK_F2:
        OpenEditor();
        return true;
    default:
        return false;
    }
    MoveCursor(col, row);
    return true;
}

void TStringGrid::HandleTab(bool forward) {
    if (tabMoves_) {
        StepByTab(forward);
        return;
    }
    // The focus moves on to the next control, also in a window without a
    // dialog manager.
    CommitEditor();
    const HWND root = GetAncestor(hwnd_, GA_ROOT);
    // The last argument asks for the previous control when TRUE. The search can come back to the
    // grid itself when there is no other tab stop.
    const HWND next = GetNextDlgTabItem(root, hwnd_, forward ? FALSE : TRUE);
    if (next != nullptr && next != hwnd_) {
        SetFocus(next);
    }
}

void TStringGrid::HandleChar(WPARAM wp, bool fromEditor) {
    const auto wide = static_cast<wchar_t>(wp);
    char key = '\0';
    if (wide == 0x08 || wide == 0x0D || wide == 0x1B) {
        key = static_cast<char>(wide);
    } else if (wide < 0x20 || wide == 0x7F) {
        return; // not a typed character: Tab, shortcuts
    } else if (const std::optional<char> byte = AnsiFromWide(wide)) {
        key = *byte;
    } else {
        return; // no byte for it
    }
    const int col = col_;
    const int row = row_;
    // A copy of the text, not a view, so that a change made by the handler can be seen afterwards.
    const std::string before(cells_.View(col, row));
    if (OnKeyPress) {
        OnKeyPress(key);
    }
    // A handler that moved the cursor or changed its cell has dealt with the key.
    const bool handled = col != col_ || row != row_ || cells_.View(col, row) != before;
    // A handler swallows the key by setting it to zero. If it puts in another character, that one
    // is used from here on.
    if (key == '\0' || handled) {
        return;
    }
    // The handler may have closed the editor; the key is then treated as if typed on the grid.
    if (fromEditor && editor_ != nullptr) {
        if (key == 0x0D) {
            CloseEditor(true);
        } else if (key == 0x1B) {
            CloseEditor(false);
        } else {
            EditorTyped(key);
        }
        return;
    }
    if (key == 0x1B) {
        return;
    }
    // Enter only opens the editor, while other characters, Backspace included, are also typed into
    // it. As all the text is selected, Backspace on an unmasked cell opens it emptied.
    if (key == 0x0D) {
        OpenEditor();
        return;
    }
    OpenEditorWith(key, true);
}

// --- mouse ---

void TStringGrid::HandleClick(int x, int y, bool twice) {
    // A click on the grid takes the focus unless the open editor has it. The editor closes only if
    // MoveCursor below really moves.
    if (editor_ == nullptr || GetFocus() != editor_) {
        SetFocus(hwnd_);
    }
    int col = 0;
    int row = 0;
    if (!HitTest(x, y, col, row) || !IsDataCell(col, row)) {
        return;
    }
    if (twice) {
        // A double click edits the cursor cell only; on any other cell the
        // first click was refused.
        if (col == col_ && row == row_) {
            OpenEditor();
        }
        return;
    }
    MoveCursor(col, row);
}

void TStringGrid::HandleWheel(int delta) {
    // Stays at 3 if the system setting cannot be read.
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // Fine-grained wheels send less than a notch at a time, so the rest is carried over. With a
    // notch of 120, two deltas of 80 give no notch and rest 80, then one notch and rest 40. The
    // remainder keeps its sign, so turning back works the same way.
    wheelRest_ += delta;
    const int notches = wheelRest_ / WHEEL_DELTA;
    wheelRest_ %= WHEEL_DELTA;
    if (notches == 0) {
        return;
    }
    const int step = lines == WHEEL_PAGESCROLL ? VisibleRows() : static_cast<int>(lines);
    // A positive delta means the wheel turned away from the user, which scrolls towards the first
    // row.
    ScrollTo(topRow_ - notches * step, leftCol_);
}

// Works out a target for either bar and leaves the limits to ScrollTo, so a target may lie outside
// the range. The cursor does not move.
void TStringGrid::HandleScroll(int bar, int code) {
    const bool vertical = bar == SB_VERT;
    const int first = vertical ? fixedRows_ : fixedCols_;
    const int last = vertical ? MaxTopRow() : MaxLeftCol();
    const int now = vertical ? topRow_ : leftCol_;
    const int page = vertical ? VisibleRows() : VisibleColsFrom(leftCol_);
    int target = now;
    switch (code) {
    case SB_LINEUP:
        target = now - 1;
        break;
    case SB_LINEDOWN:
        target = now + 1;
        break;
    case SB_PAGEUP:
        target = now - page;
        break;
    case SB_PAGEDOWN:
        target = now + page;
        break;
    case SB_TOP:
        target = first;
        break;
    case SB_BOTTOM:
        target = last;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(hwnd_, bar, &info);
        // Bar positions count from the first scrolling row or column, so the fixed ones are added
        // back: position 40 with one fixed row means row 41.
        target = first + info.nTrackPos;
        break;
    }
    default:
        return;
    }
    if (vertical) {
        ScrollTo(target, leftCol_);
    } else {
        ScrollTo(topRow_, target);
    }
}

} // namespace zembrit::win32
