#include "win32/workbench/workbench.h"

#include "memblock/cell_format.h"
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

} // namespace

TWorkbench::TWorkbench(const TWorkbenchPlaces& places)
    : places_(places), dialogs_(ModalWorkbenchDialogs()), flows_(*this, places_.block) {
    for (const GridKind kind : {GridKind::Hex, GridKind::Chars}) {
        TStringGrid& grid = Grid(kind);
        grid.OnCellBackground = [this, kind](int col, int row) {
            return CellBackground(kind, col, row);
        };
        grid.OnMouseMove = [this, kind](POINT client) { MouseMoved(kind, client); };
        // The tooltip learns of the mouse from the grid, which stays the
        // grid's own window (no subclassing).
        grid.OnMouseMessage = [this](const MSG& message) {
            if (tip_ != nullptr) {
                SendMessageW(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&message));
            }
        };
        grid.OnContextMenu = [this, &grid](std::optional<POINT> screen) {
            RunGuarded(places_.window, dialogs_.fail, [&] {
                if (screen) {
                    OpenMenu(grid, *screen);
                } else {
                    OpenMenuAtCursor(grid);
                }
            });
        };
    }
    AddToolTips();
}

TWorkbench::~TWorkbench() {
    if (tip_ != nullptr && IsWindow(tip_)) {
        DestroyWindow(tip_);
    }
}

TStringGrid& TWorkbench::Grid(GridKind kind) const {
    return kind == GridKind::Hex ? places_.hexGrid : places_.charGrid;
}

void TWorkbench::GridsFilled() {
    flows_.GridsFilled();
}

void TWorkbench::ByteStored(std::int32_t index) {
    flows_.ByteStored(index);
}

void TWorkbench::ShownChanged(bool afterRead) {
    if (afterRead) {
        decorationFailed_ = false;
    }
    Repaint();
}

// --- messages ------------------------------------------------------------------------

std::optional<LRESULT> TWorkbench::OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFYFORMAT && reinterpret_cast<HWND>(wParam) == tip_ && tip_ != nullptr) {
        return NFR_UNICODE;
    }
    if (message == WM_NOTIFY) {
        auto* notice = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        if (notice->hdr.hwndFrom == tip_ && tip_ != nullptr &&
            notice->hdr.code == TTN_GETDISPINFOW) {
            const auto grid = reinterpret_cast<HWND>(notice->hdr.idFrom);
            tipText_.clear();
            for (const GridKind kind : {GridKind::Hex, GridKind::Chars}) {
                if (Grid(kind).Handle() == grid) {
                    tipText_ = ToolTipAt(kind, kind == GridKind::Hex ? hexMouse_ : charMouse_);
                }
            }
            notice->lpszText = tipText_.data();
            notice->hinst = nullptr;
            return 0;
        }
    }
    if (message == kDecorationFailure) {
        dialogs_.fail(places_.window, failedText_);
        return 0;
    }
    if (message == kShortcutKeyMessage) {
        bool taken = false;
        RunGuarded(places_.window, dialogs_.fail,
                   [&] { taken = OnKey(*reinterpret_cast<const MSG*>(lParam)); });
        if (taken) {
            return TRUE;
        }
    }
    return std::nullopt;
}

void TWorkbench::MouseMoved(GridKind kind, POINT now) {
    POINT& last = kind == GridKind::Hex ? hexMouse_ : charMouse_;
    // Another cell: the tooltip goes, and asks for its new text when it
    // shows again.
    const TStringGrid& grid = Grid(kind);
    if (DataCellAt(grid, now) != DataCellAt(grid, last) && tip_ != nullptr) {
        SendMessageW(tip_, TTM_POP, 0, 0);
    }
    last = now;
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
    for (const GridKind kind : {GridKind::Hex, GridKind::Chars}) {
        if (Grid(kind).Handle() == window) {
            return &Grid(kind);
        }
    }
    return nullptr;
}

// --- actions -------------------------------------------------------------------------

void TWorkbench::Run(wb::Action action, TStringGrid* grid) {
    if (action == wb::Action::Copy) {
        Copy(grid != nullptr ? *grid : places_.hexGrid);
        return;
    }
    flows_.Run(action);
}

void TWorkbench::Copy(TStringGrid& grid) {
    dialogs_.copy(places_.window, AnsiToWideText(grid.Cell(grid.Col(), grid.Row())));
}

// --- the flows' front ----------------------------------------------------------------

std::optional<std::filesystem::path> TWorkbench::AskSaveFile() {
    const std::wstring name = dialogs_.saveFileName(places_.window);
    if (name.empty()) {
        return std::nullopt;
    }
    return std::filesystem::path(name);
}

std::optional<std::string> TWorkbench::AskGoToAddress() {
    const std::optional<std::wstring> text = dialogs_.goToAddress(places_.window);
    if (!text) {
        return std::nullopt;
    }
    return AnsiFromWideText(*text);
}

std::optional<wb::FindRequest> TWorkbench::AskFind(const wb::FindRequest& last) {
    return dialogs_.find(places_.window, last);
}

void TWorkbench::Inform(std::u16string_view notice) {
    dialogs_.inform(places_.window, std::u16string(notice));
}

void TWorkbench::CopyText(std::u16string_view text) {
    dialogs_.copy(places_.window, std::wstring(text.begin(), text.end()));
}

GridCell TWorkbench::HexCursor() const {
    return {places_.hexGrid.Col(), places_.hexGrid.Row()};
}

// --- menu and cursors ----------------------------------------------------------------

void TWorkbench::OpenMenu(TStringGrid& grid, POINT screen) {
    std::vector<MenuItem> items;
    for (const std::optional<wb::Entry>& entry : wb::kGridMenu) {
        items.push_back({entry, !entry || flows_.Works(entry->action)});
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
    places_.showHexEditPage();
    const LinkingPause pause(places_.syncEnabled);
    const GridCell charCell = TGridLayout::OtherCell(GridKind::Hex, hexCell);
    places_.hexGrid.SetCursor(hexCell.col, hexCell.row);
    places_.charGrid.SetCursor(charCell.col, charCell.row);
    SetFocus(places_.hexGrid.Handle());
}

// --- colours and tooltips --------------------------------------------------------------

void TWorkbench::AddToolTips() {
    tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                           WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, places_.window, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
    if (tip_ == nullptr) {
        return; // no tooltips; the rest works
    }
    // Lines break where the text breaks them.
    SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, 600);
    for (const HWND grid : {places_.hexGrid.Handle(), places_.charGrid.Handle()}) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND;
        tool.hwnd = places_.window;
        tool.uId = reinterpret_cast<UINT_PTR>(grid);
        tool.lpszText = LPSTR_TEXTCALLBACKW;
        SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

std::optional<COLORREF> TWorkbench::CellBackground(GridKind kind, int col, int row) {
    if (decorationFailed_ || !places_.block) {
        return std::nullopt;
    }
    try {
        const std::optional<wb::MarkAccent> accent = wb::MarkAccentOf(
            flows_.Shown().Story(flows_.Shown().IndexOfCell(*places_.block, kind, col, row)).story);
        if (!accent) {
            return std::nullopt;
        }
        const int colour = *accent == wb::MarkAccent::Highlight ? COLOR_HIGHLIGHT : COLOR_HOTLIGHT;
        const wb::Rgb mixed =
            wb::MarkBackground(RgbOf(GetSysColor(COLOR_WINDOW)), RgbOf(GetSysColor(colour)));
        return RGB(mixed.red, mixed.green, mixed.blue);
    } catch (...) {
        DecorationFailed();
        return std::nullopt;
    }
}

std::wstring TWorkbench::ToolTipAt(GridKind kind, POINT client) {
    if (decorationFailed_ || !places_.block || !flows_.Shown().HasRead()) {
        return {};
    }
    try {
        const std::optional<GridCell> cell = DataCellAt(Grid(kind), client);
        if (!cell) {
            return {};
        }
        const std::u16string text =
            flows_.Shown().ToolTip(*places_.block, kind, cell->col, cell->row, WindowCharacters());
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
    ReportCurrentException(places_.window,
                           [this](HWND, const std::string& text) { failedText_ = text; });
    PostMessageA(places_.window, kDecorationFailure, 0, 0);
}

void TWorkbench::Repaint() {
    InvalidateRect(places_.hexGrid.Handle(), nullptr, FALSE);
    InvalidateRect(places_.charGrid.Handle(), nullptr, FALSE);
}

} // namespace zembrit::win32::workbench
