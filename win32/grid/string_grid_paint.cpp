// The string grid's geometry (which rows and columns are in sight, where a
// cell lies, the scroll bars) and its painting, which draws only the cells in
// sight.
#include "win32/grid/ansi_text.h"
#include "win32/grid/string_grid.h"
#include "window/byte_marks.h"
#include "window/character_set.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zembrit::win32 {
namespace {

// A cell whose text is one non-printing character (a control character of
// the code page) shows the control mark in its colour (window/byte_marks.h).
constexpr wchar_t kControlMark = window::workbench::kControlMark;

bool ShowsControlMark(const wchar_t* text, std::size_t length) {
    return window::workbench::ShowsControlMark(
        std::u16string_view(reinterpret_cast<const char16_t*>(text), length));
}

COLORREF Halfway(COLORREF text, COLORREF background) {
    const window::workbench::Rgb mark = window::workbench::ControlMarkColour(
        {GetRValue(text), GetGValue(text), GetBValue(text)},
        {GetRValue(background), GetGValue(background), GetBValue(background)});
    return RGB(mark.red, mark.green, mark.blue);
}

// Sets one scroll bar for `count` rows or columns, the first `fixed` of
// which do not scroll, with `first` the first scrolling one in sight and
// `maxFirst` the largest it can be; hides the bar where the grid has none.
void SetScrollBar(HWND window, int bar, bool shown, int count, int fixed, int first, int maxFirst) {
    if (!shown) {
        ShowScrollBar(window, bar, FALSE);
        return;
    }
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // Positions run from 0 over the scrolling rows or columns only. With 101 rows, 1 fixed and
    // maxFirst 81, nMax is 99.
    info.nMax = count - fixed - 1;
    // Windows lets the thumb go no further than nMax - nPage + 1, so the page is chosen to make
    // that equal maxFirst - fixed. In the same example it is 100 - 80 = 20, and the last position
    // is 80. When all fits, the page covers the whole range and Windows hides the bar.
    info.nPage = static_cast<UINT>(info.nMax + 1 - (maxFirst - fixed));
    info.nPos = first - fixed;
    SetScrollInfo(window, bar, &info, TRUE);
}

} // namespace

SIZE TStringGrid::ClientSize() const {
    // Starts zeroed, so without a window the size is 0 by 0 and the counts built on it fall back
    // to 1.
    RECT client{};
    GetClientRect(hwnd_, &client);
    return SIZE{client.right - client.left, client.bottom - client.top};
}

int TStringGrid::VisibleRows() const {
    const int room = ClientSize().cy - fixedRows_ * RowHeight();
    // Counts whole rows only, and at least one, so that paging always moves. A client height of
    // 200 with one fixed row and a row height of 21 leaves 179, which is 8 rows.
    return std::max(1, RowHeight() > 0 ? room / RowHeight() : 1);
}

// The number of whole columns that fit beside the fixed ones, starting at `left`. It is at least
// 1, so a column wider than the window still counts as in sight.
int TStringGrid::VisibleColsFrom(int left) const {
    int room = ClientSize().cx;
    for (int col = 0; col < fixedCols_; ++col) {
        room -= ColSpan(col);
    }
    int count = 0;
    for (int col = left; col < cells_.Cols(); ++col) {
        room -= ColSpan(col);
        if (room < 0) {
            break;
        }
        ++count;
    }
    return std::max(1, count);
}

int TStringGrid::MaxTopRow() const {
    // With 50 rows and 8 in sight this is 42, showing 42 to 49. It never falls below the fixed
    // rows, as std::clamp in ScrollTo needs.
    return std::max(fixedRows_, cells_.Rows() - VisibleRows());
}

int TStringGrid::MaxLeftCol() const {
    int room = ClientSize().cx;
    for (int col = 0; col < fixedCols_; ++col) {
        room -= ColSpan(col);
    }
    int left = cells_.Cols();
    // Walks back from the last column for as long as whole columns fit, which finds the first
    // column of the last page.
    while (left > fixedCols_ && room - ColSpan(left - 1) >= 0) {
        room -= ColSpan(left - 1);
        --left;
    }
    // If not even the last column fits, the loop leaves `left` one past the end; this brings it
    // back to that column.
    return std::min(left, cells_.Cols() - 1);
}

// Gives the cell's place in the client area, without its grid lines. Returns false, leaving `rect`
// alone, for a cell scrolled away or starting beyond the right or bottom edge; a partly visible
// cell counts as in sight.
bool TStringGrid::CellRect(int col, int row, RECT& rect) const {
    int y = 0;
    if (row < fixedRows_) {
        y = row * RowHeight();
    } else if (row >= topRow_) {
        y = fixedRows_ * RowHeight() + (row - topRow_) * RowHeight();
    } else {
        return false;
    }
    int x = 0;
    if (col < fixedCols_) {
        for (int c = 0; c < col; ++c) {
            x += ColSpan(c);
        }
    } else if (col >= leftCol_) {
        for (int c = 0; c < fixedCols_; ++c) {
            x += ColSpan(c);
        }
        for (int c = leftCol_; c < col; ++c) {
            x += ColSpan(c);
        }
    } else {
        return false;
    }
    const SIZE client = ClientSize();
    if (x >= client.cx || y >= client.cy) {
        return false;
    }
    rect = RECT{x, y, x + ColWidth(col), y + defaultRowHeight_};
    return true;
}

// Finds the cell at a point, its grid lines included. On false, `row` may already have been
// written, so the caller must not use either index.
bool TStringGrid::HitTest(int x, int y, int& col, int& row) const {
    if (x < 0 || y < 0 || RowHeight() <= 0) {
        return false;
    }
    const int fixedHeight = fixedRows_ * RowHeight();
    // Below the fixed rows the count starts at topRow_. With one fixed row, a height of 21 and
    // topRow_ 10, y = 50 gives 10 + 29 / 21 = 11.
    row = y < fixedHeight ? y / RowHeight() : topRow_ + (y - fixedHeight) / RowHeight();
    if (row >= cells_.Rows()) {
        return false;
    }
    int left = 0;
    for (int c = 0; c < fixedCols_; ++c) {
        if (x < left + ColSpan(c)) {
            col = c;
            return true;
        }
        left += ColSpan(c);
    }
    for (int c = leftCol_; c < cells_.Cols(); ++c) {
        if (x < left + ColSpan(c)) {
            col = c;
            return true;
        }
        left += ColSpan(c);
    }
    return false;
}

void TStringGrid::Layout() {
    // Showing or hiding a bar resizes the client area; inLayout_ stops a resize from starting a
    // second layout inside the first.
    if (updating_ || hwnd_ == nullptr || inLayout_) {
        return;
    }
    inLayout_ = true;
    const int oldTop = topRow_;
    const int oldLeft = leftCol_;
    UpdateScrollBars();
    inLayout_ = false;
    PositionEditor();
    InvalidateRect(hwnd_, nullptr, FALSE);
    // The handler is called last, when the bars, the editor and the position agree, and only once
    // even if both directions changed.
    if (oldTop != topRow_ || oldLeft != leftCol_) {
        if (OnTopLeftChanged) {
            OnTopLeftChanged();
        }
    }
}

void TStringGrid::UpdateScrollBars() {
    // Showing or hiding one bar changes the room for the cells, and so the
    // other bar: settle in a few rounds.
    for (int round = 0; round < 3; ++round) {
        const SIZE before = ClientSize();
        // The upper limits depend on the client size, so both positions are clamped again in each
        // round.
        topRow_ = std::clamp(topRow_, fixedRows_, MaxTopRow());
        leftCol_ = std::clamp(leftCol_, fixedCols_, MaxLeftCol());
        SetScrollBar(hwnd_, SB_VERT, vScroll_, cells_.Rows(), fixedRows_, topRow_, MaxTopRow());
        SetScrollBar(hwnd_, SB_HORZ, hScroll_, cells_.Cols(), fixedCols_, leftCol_, MaxLeftCol());
        const SIZE after = ClientSize();
        // An unchanged client size means the bars have settled.
        if (after.cx == before.cx && after.cy == before.cy) {
            break;
        }
    }
}

void TStringGrid::InvalidateCell(int col, int row) {
    if (updating_ || hwnd_ == nullptr) {
        return;
    }
    RECT rect;
    if (CellRect(col, row, rect)) {
        // CellRect leaves out the lines to the right and below, which Paint draws along with the
        // cell.
        rect.right += kGridLine;
        rect.bottom += kGridLine;
        // No background erase is asked for, as Paint fills cells, lines and the empty room itself.
        InvalidateRect(hwnd_, &rect, FALSE);
    }
}

void TStringGrid::Paint(HDC dc, const RECT& area) {
    const SIZE client = ClientSize();
    const HGDIOBJ oldFont = SelectObject(dc, font_);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const bool focused = GetFocus() == hwnd_;
    const HBRUSH lineBrush = GetSysColorBrush(COLOR_BTNSHADOW);
    const int textTop = (defaultRowHeight_ - metrics.tmHeight) / 2;

    // The columns and rows in sight, fixed ones first: where each starts and
    // where its cells end (the grid line follows).
    struct Span {
        int index, start, end;
    };
    std::vector<Span> cols;
    int x = 0;
    for (int col = 0; col < cells_.Cols() && x < client.cx; ++col) {
        if (col >= fixedCols_ && col < leftCol_) {
            col = leftCol_ - 1;
            continue;
        }
        cols.push_back({col, x, x + ColWidth(col)});
        x = cols.back().end + kGridLine;
    }
    std::vector<Span> rows;
    int y = 0;
    for (int row = 0; row < cells_.Rows() && y < client.cy; ++row) {
        if (row >= fixedRows_ && row < topRow_) {
            row = topRow_ - 1;
            continue;
        }
        rows.push_back({row, y, y + defaultRowHeight_});
        y = rows.back().end + kGridLine;
    }
    const int endX = cols.empty() ? 0 : cols.back().end + kGridLine;
    const int endY = rows.empty() ? 0 : rows.back().end + kGridLine;

    for (const Span& row : rows) {
        for (const Span& col : cols) {
            const RECT withLines{col.start, row.start, col.end + kGridLine, row.end + kGridLine};
            RECT shown;
            if (!IntersectRect(&shown, &withLines, &area)) {
                continue;
            }
            const RECT cell{col.start, row.start, col.end, row.end};
            const bool fixed = col.index < fixedCols_ || row.index < fixedRows_;
            const bool cursor = !fixed && col.index == col_ && row.index == row_;
            int back = COLOR_WINDOW;
            int fore = COLOR_WINDOWTEXT;
            if (fixed) {
                back = COLOR_BTNFACE;
                fore = COLOR_BTNTEXT;
            } else if (cursor) {
                back = COLOR_HIGHLIGHT;
                fore = COLOR_HIGHLIGHTTEXT;
            }
            const std::string_view bytes = cells_.View(col.index, row.index);
            std::array<wchar_t, 64> small{};
            std::wstring large;
            const wchar_t* text = small.data();
            if (bytes.size() <= small.size()) {
                for (std::size_t i = 0; i < bytes.size(); ++i) {
                    small[i] = AnsiToWide(bytes[i]);
                }
            } else {
                large = AnsiToWideText(bytes);
                text = large.data();
            }
            COLORREF backColour = GetSysColor(back);
            if (!fixed && !cursor && OnCellBackground) {
                backColour = OnCellBackground(col.index, row.index).value_or(backColour);
            }
            COLORREF textColour = GetSysColor(fore);
            if (ShowsControlMark(text, bytes.size())) {
                small[0] = kControlMark;
                textColour = Halfway(textColour, backColour);
            }
            SetBkColor(dc, backColour);
            SetTextColor(dc, textColour);
            ExtTextOutW(dc, col.start + 2, row.start + textTop, ETO_OPAQUE | ETO_CLIPPED, &cell,
                        text, static_cast<UINT>(bytes.size()), nullptr);
            if (cursor && focused && editor_ == nullptr) {
                DrawFocusRect(dc, &cell);
            }
        }
    }
    // The grid lines right of each column and below each row, as far as the
    // cells go.
    for (const Span& col : cols) {
        const RECT vertical{col.end, 0, col.end + kGridLine, endY};
        FillRect(dc, &vertical, lineBrush);
    }
    for (const Span& row : rows) {
        const RECT horizontal{0, row.end, endX, row.end + kGridLine};
        FillRect(dc, &horizontal, lineBrush);
    }
    // The room beyond the last column and below the last row.
    const HBRUSH empty = GetSysColorBrush(COLOR_WINDOW);
    const RECT beyondRight{endX, 0, client.cx, endY};
    const RECT beyondBottom{0, endY, client.cx, client.cy};
    if (beyondRight.left < beyondRight.right) {
        FillRect(dc, &beyondRight, empty);
    }
    if (beyondBottom.top < beyondBottom.bottom) {
        FillRect(dc, &beyondBottom, empty);
    }
    SelectObject(dc, oldFont);
}

} // namespace zembrit::win32
