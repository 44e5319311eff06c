// The string grid's geometry (which rows and columns are in sight, where a
// cell lies, the scroll bars) and its painting, which draws only the cells in
// sight.
#include "win32/grid/ansi_text.h"
#include "win32/grid/string_grid.h"
#include "window/byte_marks.h"
#include "window/character_set.h"

#include <algorithm>
#include <array>

namespace zembrit::win32 {
namespace {

// A cell whose text is one non-printing character (a control character of
// the code page) shows the control mark in its colour (window/byte_marks.h).
constexpr wchar_t kControlMark = window::workbench::kControlMark;

bool IsNonPrinting(wchar_t ch) {
    return window::IsControlCharacter(static_cast<char16_t>(ch));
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
    info.nMax = count - fixed - 1;
    info.nPage = static_cast<UINT>(info.nMax + 1 - (maxFirst - fixed));
    info.nPos = first - fixed;
    SetScrollInfo(window, bar, &info, TRUE);
}

} // namespace

SIZE TStringGrid::ClientSize() const {
    RECT client{};
    GetClientRect(hwnd_, &client);
    return SIZE{client.right - client.left, client.bottom - client.top};
}

int TStringGrid::VisibleRows() const {
    const int room = ClientSize().cy - fixedRows_ * RowHeight();
    return std::max(1, RowHeight() > 0 ? room / RowHeight() : 1);
}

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
    return std::max(fixedRows_, cells_.Rows() - VisibleRows());
}

int TStringGrid::MaxLeftCol() const {
    int room = ClientSize().cx;
    for (int col = 0; col < fixedCols_; ++col) {
        room -= ColSpan(col);
    }
    int left = cells_.Cols();
    while (left > fixedCols_ && room - ColSpan(left - 1) >= 0) {
        room -= ColSpan(left - 1);
        --left;
    }
    return std::min(left, cells_.Cols() - 1);
}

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

bool TStringGrid::HitTest(int x, int y, int& col, int& row) const {
    if (x < 0 || y < 0 || RowHeight() <= 0) {
        return false;
    }
    const int fixedHeight = fixedRows_ * RowHeight();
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
        topRow_ = std::clamp(topRow_, fixedRows_, MaxTopRow());
        leftCol_ = std::clamp(leftCol_, fixedCols_, MaxLeftCol());
        SetScrollBar(hwnd_, SB_VERT, vScroll_, cells_.Rows(), fixedRows_, topRow_, MaxTopRow());
        SetScrollBar(hwnd_, SB_HORZ, hScroll_, cells_.Cols(), fixedCols_, leftCol_, MaxLeftCol());
        const SIZE after = ClientSize();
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
        rect.right += kGridLine;
        rect.bottom += kGridLine;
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

    // The columns and rows in sight, fixed ones first.
    std::array<int, 2> fixedCount{fixedCols_, fixedRows_};
    std::array<int, 2> first{leftCol_, topRow_};
    std::array<int, 2> limit{static_cast<int>(client.cx), static_cast<int>(client.cy)};
    std::array<int, 2> end{0, 0}; // right and bottom edge of the last cell drawn

    int y = 0;
    for (int row = 0; row < cells_.Rows() && y < limit[1]; ++row) {
        if (row >= fixedCount[1] && row < first[1]) {
            row = first[1] - 1;
            continue;
        }
        const int bottom = y + defaultRowHeight_;
        int x = 0;
        for (int col = 0; col < cells_.Cols() && x < limit[0]; ++col) {
            if (col >= fixedCount[0] && col < first[0]) {
                col = first[0] - 1;
                continue;
            }
            const int right = x + ColWidth(col);
            const RECT cell{x, y, right, bottom};
            const RECT withLines{x, y, right + kGridLine, bottom + kGridLine};
            RECT shown;
            if (IntersectRect(&shown, &withLines, &area)) {
                const bool fixed = col < fixedCols_ || row < fixedRows_;
                const bool cursor = !fixed && col == col_ && row == row_;
                int back = COLOR_WINDOW;
                int fore = COLOR_WINDOWTEXT;
                if (fixed) {
                    back = COLOR_BTNFACE;
                    fore = COLOR_BTNTEXT;
                } else if (cursor) {
                    back = COLOR_HIGHLIGHT;
                    fore = COLOR_HIGHLIGHTTEXT;
                }
                const std::string_view bytes = cells_.View(col, row);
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
                    backColour = OnCellBackground(col, row).value_or(backColour);
                }
                COLORREF textColour = GetSysColor(fore);
                if (bytes.size() == 1 && IsNonPrinting(small[0])) {
                    small[0] = kControlMark;
                    textColour = Halfway(textColour, backColour);
                }
                SetBkColor(dc, backColour);
                SetTextColor(dc, textColour);
                const int textY = y + (defaultRowHeight_ - metrics.tmHeight) / 2;
                ExtTextOutW(dc, x + 2, textY, ETO_OPAQUE | ETO_CLIPPED, &cell, text,
                            static_cast<UINT>(bytes.size()), nullptr);
                if (cursor && focused && editor_ == nullptr) {
                    DrawFocusRect(dc, &cell);
                }
                const RECT vertical{right, y, right + kGridLine, bottom + kGridLine};
                const RECT horizontal{x, bottom, right, bottom + kGridLine};
                FillRect(dc, &vertical, lineBrush);
                FillRect(dc, &horizontal, lineBrush);
            }
            x = right + kGridLine;
            end[0] = std::max(end[0], x);
        }
        y = bottom + kGridLine;
        end[1] = y;
    }
    // The room beyond the last column and below the last row.
    const HBRUSH empty = GetSysColorBrush(COLOR_WINDOW);
    const RECT beyondRight{end[0], 0, client.cx, end[1]};
    const RECT beyondBottom{0, end[1], client.cx, client.cy};
    if (beyondRight.left < beyondRight.right) {
        FillRect(dc, &beyondRight, empty);
    }
    if (beyondBottom.top < beyondBottom.bottom) {
        FillRect(dc, &beyondBottom, empty);
    }
    SelectObject(dc, oldFont);
}

} // namespace zembrit::win32
