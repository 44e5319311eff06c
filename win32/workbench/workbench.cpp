#include "win32/workbench/workbench.h"

#include "app/number_rule.h"
#include "memblock/cell_format.h"
#include "win32/Unit1.h"
#include "win32/grid/ansi_text.h"
#include "win32/grid/string_grid.h"
#include "win32/handler_guard.h"
#include "win32/message_loop.h"
#include "window/byte_marks.h"

#include <commctrl.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace zembrit::win32::workbench {

namespace wb = window::workbench;
using wb::WindowCharacters;

namespace {

// The property that leads a subclassed window to its workbench.
constexpr const char* kWorkbenchProperty = "ZembritWorkbench";
// The Hex Edit page's place among the pages.
constexpr int kHexEditPage = 2;

bool KeyDown(int key) {
    return GetKeyState(key) < 0;
}

// Off for the life of the guard, and back as it was after: the window's
// linking of the two grids' cursors.
class LinkingPause {
public:
    explicit LinkingPause(bool& enabled) : enabled_(enabled), was_(enabled) { enabled_ = false; }
    LinkingPause(const LinkingPause&) = delete;
    LinkingPause& operator=(const LinkingPause&) = delete;
    ~LinkingPause() { enabled_ = was_; }

private:
    bool& enabled_;
    bool was_;
};

// The data cell at a point of the grid's client area; none on a fixed cell.
std::optional<GridCell> DataCellAt(const TStringGrid& grid, POINT at) {
    int col = 0;
    int row = 0;
    if (!grid.HitTest(at.x, at.y, col, row) || col < grid.FixedCols() || row < grid.FixedRows()) {
        return std::nullopt;
    }
    return GridCell{col, row};
}

wb::Rgb RgbOf(COLORREF colour) {
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

// Posted to the form to show a fault of a colour or tooltip hook once the
// message that asked has ended.
const UINT kDecorationFailure = RegisterWindowMessageA("ZembritWorkbenchDecorationFailure");

WNDPROC Subclass(HWND window, WNDPROC proc, void* workbench) {
    SetPropA(window, kWorkbenchProperty, workbench);
    return reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
}

void Unsubclass(HWND window, WNDPROC original) {
    if (window != nullptr && IsWindow(window) && original != nullptr) {
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        RemovePropA(window, kWorkbenchProperty);
    }
}

} // namespace

TWorkbench::TWorkbench(TForm1& form)
    : form_(form), dialogs_(ModalWorkbenchDialogs()), formWindow_(form.Handle()),
      hexWindow_(form.StringGridHex->Handle()), charWindow_(form.StringGridASC->Handle()) {
    formProc_ = Subclass(formWindow_, FormProc, this);
    hexProc_ = Subclass(hexWindow_, GridProc, this);
    charProc_ = Subclass(charWindow_, GridProc, this);
    form_.StringGridHex->OnCellBackground = [this](int col, int row) {
        return CellBackground(GridKind::Hex, col, row);
    };
    form_.StringGridASC->OnCellBackground = [this](int col, int row) {
        return CellBackground(GridKind::Chars, col, row);
    };
    AddToolTips();
}

TWorkbench::~TWorkbench() {
    // The windows may have gone before (then they have undone the
    // subclassing themselves), and with them the grids.
    Unsubclass(charWindow_, charProc_);
    Unsubclass(hexWindow_, hexProc_);
    Unsubclass(formWindow_, formProc_);
}

void TWorkbench::ByteEdited(std::int32_t index) {
    shown_.ByteEdited(index, *form_.MemBlock);
    Repaint();
}

// --- messages ------------------------------------------------------------------------

LRESULT CALLBACK TWorkbench::FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* workbench = static_cast<TWorkbench*>(GetPropA(window, kWorkbenchProperty));
    return workbench->OnFormMessage(window, message, wParam, lParam);
}

LRESULT CALLBACK TWorkbench::GridProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* workbench = static_cast<TWorkbench*>(GetPropA(window, kWorkbenchProperty));
    return workbench->OnGridMessage(window, message, wParam, lParam);
}

LRESULT TWorkbench::OnFormMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFYFORMAT && reinterpret_cast<HWND>(wParam) == tip_ && tip_ != nullptr) {
        return NFR_UNICODE;
    }
    if (message == WM_NOTIFY) {
        auto* notice = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        if (notice->hdr.hwndFrom == tip_ && notice->hdr.code == TTN_GETDISPINFOW) {
            const auto grid = reinterpret_cast<HWND>(notice->hdr.idFrom);
            tipText_.clear();
            if (TStringGrid* shownOn = GridOf(grid)) {
                tipText_ = ToolTipAt(*shownOn, grid == hexWindow_ ? hexMouse_ : charMouse_);
            }
            notice->lpszText = tipText_.data();
            notice->hinst = nullptr;
            return 0;
        }
    }
    if (message == kDecorationFailure) {
        dialogs_.fail(window, failedText_);
        return 0;
    }
    if (message == kShortcutKeyMessage) {
        bool taken = false;
        RunGuarded(window, dialogs_.fail,
                   [&] { taken = OnKey(*reinterpret_cast<const MSG*>(lParam)); });
        if (taken) {
            return TRUE;
        }
    }
    const WNDPROC original = formProc_;
    if (message == WM_NCDESTROY) {
        Unsubclass(window, original);
        formProc_ = nullptr;
    }
    const LRESULT result = CallWindowProcA(original, window, message, wParam, lParam);
    // A Read that succeeded has filled the grids, which shows them anew; a
    // failed one leaves them as they were.
    if (gridsRefilled_ && form_.MemBlock) {
        gridsRefilled_ = false;
        shown_.AfterRead(true, *form_.MemBlock);
        decorationFailed_ = false;
        Repaint();
    }
    return result;
}

LRESULT TWorkbench::OnGridMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TStringGrid* grid = GridOf(window);
    WNDPROC& proc = window == hexWindow_ ? hexProc_ : charProc_;
    const WNDPROC original = proc;
    switch (message) {
    case WM_SHOWWINDOW:
        if (wParam != FALSE) {
            gridsRefilled_ = true;
        }
        break;
    case WM_MOUSEMOVE: {
        POINT& last = window == hexWindow_ ? hexMouse_ : charMouse_;
        const POINT now{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        // Another cell: the tooltip goes, and asks for its new text when it
        // shows again.
        if (DataCellAt(*grid, now) != DataCellAt(*grid, last) && tip_ != nullptr) {
            SendMessageW(tip_, TTM_POP, 0, 0);
        }
        last = now;
        break;
    }
    case WM_CONTEXTMENU:
        RunGuarded(form_.Handle(), dialogs_.fail, [&] {
            if (lParam == -1) {
                OpenMenuAtCursor(*grid);
            } else {
                OpenMenu(*grid, POINT{static_cast<short>(LOWORD(lParam)),
                                      static_cast<short>(HIWORD(lParam))});
            }
        });
        return 0;
    case WM_NCDESTROY:
        Unsubclass(window, original);
        proc = nullptr;
        break;
    default:
        break;
    }
    return CallWindowProcA(original, window, message, wParam, lParam);
}

bool TWorkbench::OnKey(const MSG& key) {
    const bool down = key.message == WM_KEYDOWN || key.message == WM_SYSKEYDOWN;
    const auto vk = static_cast<UINT>(key.wParam);
    TStringGrid* grid = GridOf(key.hwnd);
    // The context menu from the keyboard, on a grid (not in its editor).
    const bool menuKey = vk == VK_APPS || (vk == VK_F10 && KeyDown(VK_SHIFT));
    if (grid != nullptr && menuKey) {
        if (down) {
            OpenMenuAtCursor(*grid);
        }
        return true; // the release too, which would ask for the menu again
    }
    if (!down || KeyDown(VK_MENU)) {
        return false;
    }
    const bool ctrl = KeyDown(VK_CONTROL);
    const wb::Shortcut pressed =
        vk >= VK_F1 && vk <= VK_F12
            ? wb::Shortcut{ctrl, 0, static_cast<int>(vk - VK_F1 + 1)}
            : wb::Shortcut{ctrl, vk >= 'A' && vk <= 'Z' ? static_cast<char>(vk) : '\0', 0};
    for (const std::optional<wb::Entry>& entry : wb::kGridMenu) {
        if (!entry || !entry->key || !(*entry->key == pressed)) {
            continue;
        }
        if (entry->action == wb::Action::Copy) {
            // Copy belongs to a grid; in an editor or a box it is theirs.
            if (grid == nullptr) {
                return false;
            }
        }
        Run(entry->action, grid);
        return true;
    }
    return false;
}

TStringGrid* TWorkbench::GridOf(HWND window) const {
    if (window == hexWindow_) {
        return form_.StringGridHex;
    }
    if (window == charWindow_) {
        return form_.StringGridASC;
    }
    return nullptr;
}

// --- actions -------------------------------------------------------------------------

void TWorkbench::Run(wb::Action action, TStringGrid* grid) {
    if (wb::NeedsARead(action) && !shown_.HasRead()) {
        return;
    }
    switch (action) {
    case wb::Action::Copy:
        Copy(grid != nullptr ? *grid : *form_.StringGridHex);
        break;
    case wb::Action::CopyHexDump:
        CopyHexDump();
        break;
    case wb::Action::SaveBlockAs:
        SaveBlockAs();
        break;
    case wb::Action::GoToAddress:
        GoToAddress();
        break;
    case wb::Action::Find:
        Find();
        break;
    case wb::Action::FindNext:
        FindNext();
        break;
    }
}

void TWorkbench::SaveBlockAs() {
    const std::wstring name = dialogs_.saveFileName(form_.Handle());
    if (name.empty()) {
        return;
    }
    // A file that cannot be written fails with its message.
    shown_.SaveAs(std::filesystem::path(name));
}

void TWorkbench::GoToAddress() {
    const std::optional<std::wstring> text = dialogs_.goToAddress(form_.Handle());
    if (!text) {
        return;
    }
    // An address that is no number fails with the number rule's message.
    const wb::Move move = wb::GoToAddress(*form_.MemBlock, StrToInt(AnsiFromWideText(*text)));
    if (!move.cell) {
        dialogs_.inform(form_.Handle(), move.notice);
        return;
    }
    MoveCursors(*move.cell);
}

void TWorkbench::Find() {
    const std::optional<wb::FindRequest> request = dialogs_.find(form_.Handle(), lastFind_);
    if (!request) {
        return;
    }
    lastFind_ = *request;
    SearchFrom(wb::SearchStart(CursorIndex(), false));
}

void TWorkbench::FindNext() {
    if (lastFind_.pattern.empty()) {
        Find();
        return;
    }
    SearchFrom(wb::SearchStart(CursorIndex(), true));
}

void TWorkbench::SearchFrom(std::int32_t from) {
    const wb::Move move =
        wb::FindInShown(*form_.MemBlock, shown_, lastFind_, from, WindowCharacters());
    if (!move.cell) {
        dialogs_.inform(form_.Handle(), move.notice);
        return;
    }
    MoveCursors(*move.cell);
}

void TWorkbench::Copy(TStringGrid& grid) {
    dialogs_.copy(form_.Handle(), AnsiToWideText(grid.Cell(grid.Col(), grid.Row())));
}

void TWorkbench::CopyHexDump() {
    const std::string dump = shown_.HexDump();
    dialogs_.copy(form_.Handle(), std::wstring(dump.begin(), dump.end()));
}

// --- menu and cursors ----------------------------------------------------------------

void TWorkbench::OpenMenu(TStringGrid& grid, POINT screen) {
    std::vector<MenuItem> items;
    for (const std::optional<wb::Entry>& entry : wb::kGridMenu) {
        items.push_back({entry, !entry || !wb::NeedsARead(entry->action) || shown_.HasRead()});
    }
    if (const std::optional<wb::Action> chosen =
            dialogs_.contextMenu(grid.Handle(), screen, items)) {
        Run(*chosen, &grid);
    }
}

void TWorkbench::OpenMenuAtCursor(TStringGrid& grid) {
    // Just below the cursor cell where it is in sight, so that the menu
    // leaves the cell visible; else at the top left of the cells.
    POINT at{0, 0};
    RECT cell;
    if (grid.CellRect(grid.Col(), grid.Row(), cell)) {
        at = POINT{cell.left, cell.bottom + 1};
    }
    ClientToScreen(grid.Handle(), &at);
    OpenMenu(grid, at);
}

void TWorkbench::MoveCursors(const GridCell& hexCell) {
    form_.ShowPage(kHexEditPage);
    const LinkingPause pause(form_.SyncEnabled);
    const GridCell charCell = TGridLayout::OtherCell(GridKind::Hex, hexCell);
    form_.StringGridHex->SetCursor(hexCell.col, hexCell.row);
    form_.StringGridASC->SetCursor(charCell.col, charCell.row);
    SetFocus(form_.StringGridHex->Handle());
}

std::int32_t TWorkbench::CursorIndex() const {
    const TStringGrid& grid = *form_.StringGridHex;
    return TGridLayout(*form_.MemBlock).IndexAt(GridKind::Hex, grid.Col(), grid.Row()).value_or(-1);
}

// --- colours and tooltips --------------------------------------------------------------

void TWorkbench::AddToolTips() {
    tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                           WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, formWindow_, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
    if (tip_ == nullptr) {
        return; // no tooltips; the rest works
    }
    // Lines break where the text breaks them.
    SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, 600);
    for (const HWND grid : {hexWindow_, charWindow_}) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = formWindow_;
        tool.uId = reinterpret_cast<UINT_PTR>(grid);
        tool.lpszText = LPSTR_TEXTCALLBACKW;
        SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

std::optional<COLORREF> TWorkbench::CellBackground(GridKind kind, int col, int row) {
    if (decorationFailed_ || !form_.MemBlock) {
        return std::nullopt;
    }
    try {
        const ByteStory story =
            shown_.Story(shown_.IndexOfCell(*form_.MemBlock, kind, col, row)).story;
        if (story == ByteStory::Unchanged) {
            return std::nullopt;
        }
        const int accent = story == ByteStory::ChangedByRead ? COLOR_HIGHLIGHT : COLOR_HOTLIGHT;
        const wb::Rgb mixed =
            wb::MarkBackground(RgbOf(GetSysColor(COLOR_WINDOW)), RgbOf(GetSysColor(accent)));
        return RGB(mixed.red, mixed.green, mixed.blue);
    } catch (...) {
        DecorationFailed();
        return std::nullopt;
    }
}

std::wstring TWorkbench::ToolTipAt(TStringGrid& grid, POINT client) {
    if (decorationFailed_ || !form_.MemBlock || !shown_.HasRead()) {
        return {};
    }
    try {
        const std::optional<GridCell> cell = DataCellAt(grid, client);
        if (!cell) {
            return {};
        }
        const GridKind kind = &grid == form_.StringGridHex ? GridKind::Hex : GridKind::Chars;
        const std::u16string text =
            shown_.ToolTip(*form_.MemBlock, kind, cell->col, cell->row, WindowCharacters());
        return std::wstring(text.begin(), text.end());
    } catch (...) {
        DecorationFailed();
        return {};
    }
}

void TWorkbench::DecorationFailed() {
    // Called inside a catch, while a grid paints or the tooltip asks: the
    // box opens once that message has ended, and only once.
    decorationFailed_ = true;
    ReportCurrentException(formWindow_,
                           [this](HWND, const std::string& text) { failedText_ = text; });
    PostMessageA(formWindow_, kDecorationFailure, 0, 0);
}

void TWorkbench::Repaint() {
    InvalidateRect(hexWindow_, nullptr, FALSE);
    InvalidateRect(charWindow_, nullptr, FALSE);
}

std::unique_ptr<TWorkbench> AttachWorkbench(TForm1& form) {
    return std::make_unique<TWorkbench>(form);
}

} // namespace zembrit::win32::workbench
