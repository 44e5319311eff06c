// The string grid's window: its class, its life, the message dispatch, and
// the dimensions, cells and settings that the callers set.
#include "win32/grid/string_grid.h"

#include "win32/grid/errors.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <exception>

namespace zembrit::win32 {
namespace {

constexpr wchar_t kClassName[] = L"ZembritStringGrid";

void RegisterGridClass(WNDPROC proc) {
    // The static runs this once per process. If it throws, it stays uninitialised and the next
    // grid tries the registration again.
    static const bool registered = [proc] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, which HandleMessage passes
        // on to HandleClick.
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.hbrBackground = nullptr; // the grid paints all of its client area
        wc.lpszClassName = kClassName;
        if (RegisterClassExW(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
            throw Exception("The string grid's window class cannot be registered (error " +
                            std::to_string(GetLastError()) + ")");
        }
        return true;
    }();
    (void)registered;
}

bool IsClientMouseMessage(UINT msg) {
    switch (msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

} // namespace

TStringGrid::TStringGrid(HWND parent, int controlId, int x, int y, int width, int height) {
    RegisterGridClass(&TStringGrid::WindowProc);
    // The classic grid's start: 5 x 5 cells, one fixed row and column.
    cells_.Resize(5, 5);
    colWidths_.assign(5, -1);
    const DWORD style = WS_CHILD | WS_TABSTOP | WS_CLIPCHILDREN | WS_BORDER;
    // The last argument carries this object to WM_NCCREATE, where WindowProc ties it to the
    // window.
    hwnd_ = CreateWindowExW(0, kClassName, L"", style, x, y, width, height, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)),
                            GetModuleHandleW(nullptr), this);
    if (hwnd_ == nullptr) {
        throw Exception("The string grid's window cannot be created (error " +
                        std::to_string(GetLastError()) + ")");
    }
    font_ = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    Layout();
}

TStringGrid::~TStringGrid() {
    // The editor goes first, while the grid's window and its link to this object still stand.
    if (editor_ != nullptr) {
        DestroyWindow(editor_);
        editor_ = nullptr;
    }
    if (hwnd_ != nullptr) {
        // With the link cut, the messages that DestroyWindow sends go to the default procedure and
        // no longer reach an object that is being destroyed.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

TStringGrid* TStringGrid::FromHandle(HWND window) {
    if (window == nullptr) {
        return nullptr;
    }
    wchar_t name[64];
    // The class name is checked before the user data is read, since another class may keep
    // something quite different there. A name too long for the buffer is cut off and cannot match.
    if (GetClassNameW(window, name, 64) == 0 || std::wcscmp(name, kClassName) != 0) {
        return nullptr;
    }
    return reinterpret_cast<TStringGrid*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// --- message dispatch ---

LRESULT CALLBACK TStringGrid::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // This is where the link is made, so hwnd_ is already valid for messages handled before
    // CreateWindowExW returns. A message that comes earlier finds no grid and takes the default
    // path below.
    if (msg == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lp);
        auto* grid = static_cast<TStringGrid*>(create->lpCreateParams);
        grid->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(grid));
    }
    auto* grid = reinterpret_cast<TStringGrid*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (grid == nullptr) {
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    // An exception cannot pass through the system's message dispatch.
    try {
        return grid->HandleMessage(msg, wp, lp);
    } catch (...) {
        grid->ReportError(std::current_exception());
        return 0;
    }
}

void TStringGrid::ReportError(std::exception_ptr error) {
    if (!OnError) {
        // Called inside the catch: the program ends with the exception's
        // message, as with any exception that nobody catches.
        std::terminate();
    }
    OnError(error);
}

LRESULT TStringGrid::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (OnMouseMessage && IsClientMouseMessage(msg)) {
        POINT screen{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ClientToScreen(hwnd_, &screen);
        const MSG message{hwnd_, msg, wp, lp, 0, screen};
        OnMouseMessage(message);
    }
    switch (msg) {
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
        if (tabMoves_) {
            code |= DLGC_WANTTAB;
        }
        const auto* message = reinterpret_cast<const MSG*>(lp);
        if (message != nullptr && message->message == WM_KEYDOWN &&
            (message->wParam == VK_RETURN || message->wParam == VK_ESCAPE)) {
            code |= DLGC_WANTMESSAGE;
        }
        return code;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_SETFONT:
        SetFont(reinterpret_cast<HFONT>(wp));
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(hwnd_, &ps)) {
            Paint(dc, ps.rcPaint);
            EndPaint(hwnd_, &ps);
        }
        return 0;
    }
    case WM_PRINTCLIENT: {
        RECT all;
        GetClientRect(hwnd_, &all);
        Paint(reinterpret_cast<HDC>(wp), all);
        return 0;
    }
    case WM_SIZE:
        Layout();
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateCell(col_, row_);
        return 0;
    case WM_KEYDOWN:
        if (HandleNavigationKey(static_cast<UINT>(wp))) {
            return 0;
        }
        break;
    case WM_CHAR:
        HandleChar(wp, false);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        HandleClick(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), msg == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEWHEEL:
        HandleWheel(GET_WHEEL_DELTA_WPARAM(wp));
        return 0;
    case WM_MOUSEMOVE:
        if (OnMouseMove) {
            OnMouseMove(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        }
        break;
    case WM_CONTEXTMENU:
        if (OnContextMenu) {
            // lParam -1: from the keyboard.
            OnContextMenu(lp == -1
                              ? std::nullopt
                              : std::optional<POINT>(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}));
            return 0;
        }
        break;
    case WM_VSCROLL:
        HandleScroll(SB_VERT, LOWORD(wp));
        return 0;
    case WM_HSCROLL:
        HandleScroll(SB_HORZ, LOWORD(wp));
        return 0;
    case WM_COMMAND:
        if (editor_ != nullptr && reinterpret_cast<HWND>(lp) == editor_ &&
            HIWORD(wp) == EN_CHANGE) {
            EditorTextChanged();
            return 0;
        }
        break;
    case WM_CTLCOLOREDIT:
        break;
    case WM_NCDESTROY:
        hwnd_ = nullptr;
        editor_ = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

// --- dimensions ---

void TStringGrid::SetColCount(int count) {
    // At least one data column must remain for the cursor: with one fixed column, 2 is the
    // smallest count allowed.
    if (count <= fixedCols_) {
        throw EGridIndex("Column count " + std::to_string(count) +
                         " leaves no column beside the fixed ones");
    }
    if (count == cells_.Cols()) {
        return;
    }
    // An open editor is closed while its cell still exists, since shrinking could remove it. In a
    // bulk update Hide has already done this.
    if (!updating_) {
        CommitEditor();
    }
    // New columns get -1 and so follow the default width. Widths of removed columns are lost, even
    // if the grid grows again later.
    colWidths_.resize(static_cast<std::size_t>(count), -1);
    cells_.Resize(count, cells_.Rows());
    PlaceCursorQuietly();
}

void TStringGrid::SetRowCount(int count) {
    if (count <= fixedRows_) {
        throw EGridIndex("Row count " + std::to_string(count) +
                         " leaves no row below the fixed ones");
    }
    if (count == cells_.Rows()) {
        return;
    }
    if (!updating_) {
        CommitEditor();
    }
    cells_.Resize(cells_.Cols(), count);
    PlaceCursorQuietly();
}

void TStringGrid::SetFixedCols(int count) {
    // The last test keeps a data column beside the fixed one. All checks come before any change,
    // so a refused count leaves the grid as it was.
    if (count < 0 || count > 1 || count >= cells_.Cols()) {
        throw EGridIndex("Fixed column count " + std::to_string(count) + " is not possible");
    }
    if (count == fixedCols_) {
        return;
    }
    // The editor is committed before the cursor moves, so its text goes to the cell it was opened
    // on.
    CommitEditor();
    fixedCols_ = count;
    // Other fixed cells: the cursor starts again on the first data cell.
    col_ = fixedCols_;
    row_ = fixedRows_;
    leftCol_ = fixedCols_;
    PlaceCursorQuietly();
}

void TStringGrid::SetFixedRows(int count) {
    if (count < 0 || count > 1 || count >= cells_.Rows()) {
        throw EGridIndex("Fixed row count " + std::to_string(count) + " is not possible");
    }
    if (count == fixedRows_) {
        return;
    }
    CommitEditor();
    fixedRows_ = count;
    col_ = fixedCols_;
    row_ = fixedRows_;
    // The first scrollable row moves with the fixed count: going from 1 to 0 brings row 0 into the
    // scrolling part.
    topRow_ = fixedRows_;
    PlaceCursorQuietly();
}

void TStringGrid::SetColWidth(int col, int widthPx) {
    // Negative widths are refused because -1 in colWidths_ means "use the default". Zero is a real
    // width and is stored as such.
    if (col < 0 || col >= cells_.Cols() || widthPx < 0) {
        throw EGridIndex("Column width " + std::to_string(widthPx) + " for column " +
                         std::to_string(col) + " is not possible");
    }
    colWidths_[static_cast<std::size_t>(col)] = widthPx;
    Layout();
}

int TStringGrid::ColWidth(int col) const {
    if (col < 0 || col >= cells_.Cols()) {
        throw EGridIndex("Column " + std::to_string(col) + " is outside the grid");
    }
    const int width = colWidths_[static_cast<std::size_t>(col)];
    // The default is looked up on each call, so a later SetDefaultColWidth also reaches columns
    // that have no width of their own.
    return width >= 0 ? width : defaultColWidth_;
}

void TStringGrid::SetDefaultColWidth(int widthPx) {
    // Unlike SetColWidth, a negative value is no error here: -5 becomes 0.
    defaultColWidth_ = std::max(0, widthPx);
    Layout();
}

void TStringGrid::SetDefaultRowHeight(int heightPx) {
    defaultRowHeight_ = std::max(0, heightPx);
    Layout();
}

void TStringGrid::SetScrollBars(bool vertical, bool horizontal) {
    vScroll_ = vertical;
    hScroll_ = horizontal;
    Layout();
}

void TStringGrid::SetFont(HFONT font) {
    // A null font selects the stock font again, so font_ always holds a usable handle for painting
    // and for WM_GETFONT. The replaced font is not deleted, as its owner may still need it.
    font_ = font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    if (editor_ != nullptr) {
        SendMessageW(editor_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    }
    if (!updating_) {
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void TStringGrid::SetEditable(bool editable) {
    if (!editable) {
        // Text already typed is kept when editing is switched off.
        CommitEditor();
    }
    editable_ = editable;
}

// --- cells ---

void TStringGrid::CheckCell(int col, int row) const {
    if (col < 0 || row < 0 || col >= cells_.Cols() || row >= cells_.Rows()) {
        throw EGridIndex("Cell " + GridCellName(col, row) + " is outside the grid");
    }
}

void TStringGrid::SetCell(int col, int row, std::string_view bytes) {
    // The check comes first, so a bad position throws before anything is stored.
    CheckCell(col, row);
    cells_.Set(col, row, bytes);
    if (!updating_) {
        InvalidateCell(col, row);
    }
}

std::string TStringGrid::Cell(int col, int row) const {
    return std::string(CellBytes(col, row));
}

std::string_view TStringGrid::CellBytes(int col, int row) const {
    CheckCell(col, row);
    return cells_.View(col, row);
}

// --- bulk updates ---

void TStringGrid::Hide() {
    // The commit has to come before the flag is set, because the count setters skip their own
    // commit while updating_ is true.
    CommitEditor();
    updating_ = true;
    ShowWindow(hwnd_, SW_HIDE);
}

void TStringGrid::Show() {
    // The flag is a plain switch, not a counter: one Show ends the update however many Hide calls
    // came before it. It is cleared first, so that Layout runs in the normal state with the final
    // counts and widths.
    updating_ = false;
    Layout();
    InvalidateRect(hwnd_, nullptr, FALSE);
    // SW_SHOWNA shows the window without activating it.
    ShowWindow(hwnd_, SW_SHOWNA);
}

} // namespace zembrit::win32
