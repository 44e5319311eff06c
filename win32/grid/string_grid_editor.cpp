// The in-place cell editor of a string grid: an EDIT control over the cursor
// cell, with the typed keys routed through the grid, a classic edit mask
// applied by the grid itself, and the reports of its text.
#include "platform/exception.h"
#include "win32/grid/ansi_text.h"
#include "win32/grid/string_grid.h"

#include <algorithm>

namespace zembrit::win32 {
namespace {

// The EDIT class's own procedure, the same for every EDIT window.
WNDPROC g_editProc = nullptr;

constexpr int kEditorId = 1;

// The characters that go through HandleChar and so reach OnKeyPress: Backspace, Enter, Escape and
// everything from the space up except 0x7F. Other control characters, such as the one Ctrl+C
// sends, are left to HandleEditor.
bool Typed(WPARAM wp) {
    return wp == 0x08 || wp == 0x0D || wp == 0x1B || (wp >= 0x20 && wp != 0x7F);
}

} // namespace

void TStringGrid::OpenEditor() {
    // Does nothing when an editor is already open or none may be opened. Callers learn the outcome
    // from editor_, as OpenEditorWith does.
    if (!editable_ || editor_ != nullptr || updating_ || hwnd_ == nullptr ||
        !IsDataCell(col_, row_)) {
        return;
    }
    // Scrolled first, so that PositionEditor below finds the cell in sight.
    ScrollIntoView(col_, row_);
    std::string maskText;
    if (OnGetEditMask) {
        OnGetEditMask(col_, row_, maskText);
    }
    mask_ = TEditMask::Parse(maskText);
    std::string text(cells_.View(col_, row_));
    if (!mask_.Empty()) {
        // Only the editor gets the fitted text; the cell itself is not written until CloseEditor.
        text = mask_.Fit(text);
    }
    const HWND editor =
        CreateWindowExW(0, L"EDIT", L"", WS_CHILD | ES_AUTOHSCROLL, 0, 0, 0, 0, hwnd_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditorId)),
                        GetModuleHandleW(nullptr), nullptr);
    if (editor == nullptr) {
        throw Exception("The cell editor cannot be created (error " +
                        std::to_string(GetLastError()) + ")");
    }
    // EditorProc finds the grid through this pointer. Until editor_ is set further down, it passes
    // every message to the stock procedure, so the font message below does not reach HandleEditor.
    SetWindowLongPtrW(editor, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    g_editProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        editor, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TStringGrid::EditorProc)));
    SendMessageW(editor, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    // The editor remembers its own cell, because PlaceCursorQuietly can move the cursor while the
    // editor is open.
    editCol_ = col_;
    editRow_ = row_;
    // Set before the text goes in, so that EditorTextChanged sees the opening text as already
    // reported.
    lastReported_ = text;
    editor_ = editor;
    // Everything is selected, so the first character typed replaces the old text.
    SetEditorText(text, 0, static_cast<int>(text.size()));
    PositionEditor();
    ShowWindow(editor_, SW_SHOW);
    SetFocus(editor_);
    InvalidateCell(col_, row_);
}

void TStringGrid::OpenEditorWith(char typed, bool withKey) {
    OpenEditor();
    // OpenEditor may have opened nothing. If an editor was already open, the key goes into that
    // one.
    if (editor_ != nullptr && withKey) {
        EditorTyped(typed);
    }
}

void TStringGrid::CommitEditor() {
    CloseEditor(true);
}

// Ends the edit, writing the text to the cell when `keep` is true and dropping it otherwise.
void TStringGrid::CloseEditor(bool keep) {
    // The focus change and DestroyWindow below send messages of their own; closing_ keeps a nested
    // call from closing the editor a second time.
    if (editor_ == nullptr || closing_) {
        return;
    }
    closing_ = true;
    // Read before editor_ is cleared, since EditorText returns an empty string without an editor.
    const std::string text = EditorText();
    const int col = editCol_;
    const int row = editRow_;
    const HWND editor = editor_;
    const bool hadFocus = GetFocus() == editor;
    // From here on EditorProc hands the dying window's messages straight to the stock procedure.
    editor_ = nullptr;
    // The grid takes the focus only if the editor still had it; when another control has it
    // already, it stays there.
    if (hadFocus) {
        SetFocus(hwnd_);
    }
    DestroyWindow(editor);
    closing_ = false;
    // The grid may have shrunk during the edit. Then the text is dropped and no report is made.
    const bool stillThere = col < cells_.Cols() && row < cells_.Rows();
    if (keep && stillThere) {
        cells_.Set(col, row, text);
    }
    InvalidateCell(col, row);
    // The cursor cell may differ from the edited one, and its focus rectangle is drawn only while
    // no editor is open.
    InvalidateCell(col_, row_);
    // The last report carries what the cell keeps.
    if (stillThere && OnSetEditText) {
        OnSetEditText(col, row, std::string(cells_.View(col, row)));
    }
}

void TStringGrid::PositionEditor() {
    if (editor_ == nullptr) {
        return;
    }
    RECT cell;
    if (CellRect(editCol_, editRow_, cell)) {
        MoveWindow(editor_, cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top,
                   TRUE);
    } else {
        // Scrolled out of sight: the editor stays open, out of sight too.
        MoveWindow(editor_, -32000, -32000, 1, 1, FALSE);
    }
}

std::string TStringGrid::EditorText() const {
    if (editor_ == nullptr) {
        return {};
    }
    const int length = GetWindowTextLengthW(editor_);
    // One more character than the length, for the terminator GetWindowTextW writes; the resize
    // below cuts it off again.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(editor_, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(0, got)));
    return AnsiFromWideText(text);
}

void TStringGrid::SetEditorText(std::string_view text, int selStart, int selEnd) {
    const std::wstring wide = AnsiToWideText(text);
    SetWindowTextW(editor_, wide.c_str());
    SendMessageW(editor_, EM_SETSEL, static_cast<WPARAM>(selStart), selEnd);
}

void TStringGrid::EditorTextChanged() {
    if (editor_ == nullptr) {
        return;
    }
    const std::string text = EditorText();
    // Setting the same text again, as a masked edit may do, is not reported twice.
    if (text == lastReported_) {
        return;
    }
    // Stored before the handler runs, so a nested call compares against the new text.
    lastReported_ = text;
    if (OnSetEditText) {
        OnSetEditText(editCol_, editRow_, text);
    }
}

void TStringGrid::EditorTyped(char ch) {
    if (editor_ == nullptr) {
        return;
    }
    if (mask_.Empty()) {
        // Calls the stock procedure directly. A WM_CHAR sent to the window would come back through
        // HandleChar and ask OnKeyPress again.
        CallWindowProcW(g_editProc, editor_, WM_CHAR, static_cast<WPARAM>(AnsiToWide(ch)), 1);
        return;
    }
    std::string text = EditorText();
    // The code below indexes the text by mask position, so both must have the same length.
    if (text.size() != mask_.Size()) {
        text = mask_.Fit(text);
    }
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(editor_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    const std::size_t size = mask_.Size();
    std::size_t from = std::min<std::size_t>(start, size);
    const std::size_t to = std::min<std::size_t>(std::max(start, end), size);
    // Blanks the selected places but keeps the literals, so the text never changes its length.
    const auto blankRange = [&](std::string& into) {
        for (std::size_t at = from; at < to; ++at) {
            if (!mask_.IsLiteral(at)) {
                into[at] = mask_.Blank();
            }
        }
    };
    std::size_t caret = from;
    if (ch == 0x08) {
        if (from < to) {
            blankRange(text);
        } else {
            // Backspace without a selection steps left over literals to the nearest editable
            // place. With the caret at 3 and a literal at 2, it blanks place 1 and leaves the
            // caret there. If only literals lie to the left, the caret ends at 0 and nothing is
            // blanked.
            while (caret > 0) {
                --caret;
                if (!mask_.IsLiteral(caret)) {
                    text[caret] = mask_.Blank();
                    break;
                }
            }
        }
    } else {
        std::size_t at = from;
        while (at < size && mask_.IsLiteral(at)) {
            ++at;
        }
        // When only literals remain, `at` equals the mask's size here, and the write to text[at]
        // below relies on Accept returning nothing for it.
        const std::optional<char> fitted = mask_.Accept(at, ch);
        if (!fitted) {
            return; // the mask takes no such character there
        }
        // Blanked only once the character is accepted, so a refused key leaves the selected text
        // as it was.
        blankRange(text);
        text[at] = *fitted;
        caret = at + 1;
        // Moves the caret past following literals, to where the next character will go.
        while (caret < size && mask_.IsLiteral(caret)) {
            ++caret;
        }
    }
    SetEditorText(text, static_cast<int>(caret), static_cast<int>(caret));
}

LRESULT CALLBACK TStringGrid::EditorProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* grid = reinterpret_cast<TStringGrid*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // True while the editor is being set up or destroyed, when editor_ does not name this window.
    if (grid == nullptr || grid->editor_ != hwnd) {
        return CallWindowProcW(g_editProc, hwnd, msg, wp, lp);
    }
    // A C++ exception must not pass through the window procedure into Windows, so handler failures
    // are reported here.
    try {
        return grid->HandleEditor(msg, wp, lp);
    } catch (...) {
        grid->ReportError(std::current_exception());
        return 0;
    }
}

LRESULT TStringGrid::HandleEditor(UINT msg, WPARAM wp, LPARAM lp) {
    // Kept as a copy, because a handler or CloseEditor can clear editor_ before the message is
    // finished.
    const HWND editor = editor_;
    const bool masked = !mask_.Empty();
    switch (msg) {
    case WM_GETDLGCODE: {
        LRESULT code =
            CallWindowProcW(g_editProc, editor, msg, wp, lp) | DLGC_WANTARROWS | DLGC_WANTCHARS;
        const auto* message = reinterpret_cast<const MSG*>(lp);
        // In a dialog, the dialog manager would otherwise take these keys for its buttons and tab
        // order. Tab is claimed only when it walks the cells.
        if (message != nullptr && message->message == WM_KEYDOWN &&
            (message->wParam == VK_RETURN || message->wParam == VK_ESCAPE ||
             (message->wParam == VK_TAB && tabMoves_))) {
            code |= DLGC_WANTMESSAGE;
        }
        return code;
    }
    case WM_KEYDOWN:
        switch (wp) {
        // These keys act on the grid even while editing. If the cursor moves, MoveCursor keeps the
        // text and closes the editor; if the move is refused or impossible, the editor stays open.
        // Left and Right remain with the EDIT control.
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_TAB:
            HandleNavigationKey(static_cast<UINT>(wp));
            return 0;
        case VK_HOME:
        case VK_END:
            // Without Ctrl, Home and End move the caret within the text.
            if (GetKeyState(VK_CONTROL) < 0) {
                HandleNavigationKey(static_cast<UINT>(wp));
                return 0;
            }
            break;
        case VK_DELETE:
            if (masked) {
                DWORD start = 0;
                DWORD end = 0;
                SendMessageW(editor, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                             reinterpret_cast<LPARAM>(&end));
                std::string text = EditorText();
                // Blanks the selection, or the one place after the caret when nothing is selected:
                // start = end = 2 gives the range 2 to 3. Later characters do not move up, and
                // literals stay.
                for (std::size_t at = start; at < std::max<std::size_t>(end, start + 1) &&
                                             at < text.size() && at < mask_.Size();
                     ++at) {
                    if (!mask_.IsLiteral(at)) {
                        text[at] = mask_.Blank();
                    }
                }
                SetEditorText(text, static_cast<int>(start), static_cast<int>(start));
                return 0;
            }
            break;
        default:
            break;
        }
        break;
    case WM_CHAR:
        // Tab was dealt with on WM_KEYDOWN, so its character is dropped.
        if (wp == '\t') {
            return 0;
        }
        if (Typed(wp)) {
            HandleChar(wp, true);
            return 0;
        }
        if (masked) {
            return 0; // no pasting or cutting into a masked text
        }
        break;
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
        if (masked) {
            return 0;
        }
        break;
    case WM_KILLFOCUS: {
        // The stock procedure goes first, while the window still exists; CloseEditor destroys it.
        const LRESULT result = CallWindowProcW(g_editProc, editor, msg, wp, lp);
        // Focus elsewhere ends the edit, keeping the text.
        if (reinterpret_cast<HWND>(wp) != hwnd_) {
            CloseEditor(true);
        }
        return result;
    }
    default:
        break;
    }
    return CallWindowProcW(g_editProc, editor, msg, wp, lp);
}

} // namespace zembrit::win32
