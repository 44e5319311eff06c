#include "window/text_grid.h"

#include "remote/errors.h"

#include <algorithm>
#include <string>

namespace zembrit {

namespace {
void CheckCount(int count, const char* what) {
    if (count < 0) {
        throw ERangeError(std::string("A grid cannot have ") + std::to_string(count) + " " + what);
    }
}
} // namespace

TextGrid::TextGrid(int colCount, int rowCount) : colCount_(0), rowCount_(0) {
    CheckCount(colCount, "columns");
    CheckCount(rowCount, "rows");
    colCount_ = colCount;
    rowCount_ = rowCount;
    cells_.resize(static_cast<std::size_t>(colCount) * static_cast<std::size_t>(rowCount));
    widths_.resize(static_cast<std::size_t>(colCount));
}

void TextGrid::SetColCount(int count) {
    CheckCount(count, "columns");
    if (count == colCount_) {
        return;
    }
    std::vector<std::string> cells(static_cast<std::size_t>(count) *
                                   static_cast<std::size_t>(rowCount_));
    const int kept = std::min(count, colCount_);
    for (int row = 0; row < rowCount_; ++row) {
        for (int col = 0; col < kept; ++col) {
            cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(count) +
                  static_cast<std::size_t>(col)] = std::move(cells_[CellIndex(col, row)]);
        }
    }
    cells_ = std::move(cells);
    widths_.resize(static_cast<std::size_t>(count));
    colCount_ = count;
}

void TextGrid::SetRowCount(int count) {
    CheckCount(count, "rows");
    // Row by row storage: whole rows come and go at the end.
    cells_.resize(static_cast<std::size_t>(colCount_) * static_cast<std::size_t>(count));
    rowCount_ = count;
}

void TextGrid::CheckColumn(int col) const {
    if (col < 0 || col >= colCount_) {
        throw ERangeError("Column " + std::to_string(col) + " lies outside a grid of " +
                          std::to_string(colCount_) + " columns");
    }
}

int TextGrid::ColWidth(int col) const {
    CheckColumn(col);
    return widths_[static_cast<std::size_t>(col)];
}

void TextGrid::SetColWidth(int col, int width) {
    CheckColumn(col);
    widths_[static_cast<std::size_t>(col)] = width;
}

std::size_t TextGrid::CellIndex(int col, int row) const {
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) {
        throw ERangeError("Cell (" + std::to_string(col) + ", " + std::to_string(row) +
                          ") lies outside a grid of " + std::to_string(colCount_) + " x " +
                          std::to_string(rowCount_) + " cells");
    }
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(colCount_) +
           static_cast<std::size_t>(col);
}

const std::string& TextGrid::Cell(int col, int row) const {
    return cells_[CellIndex(col, row)];
}

void TextGrid::SetCell(int col, int row, std::string_view text) {
    cells_[CellIndex(col, row)].assign(text);
}

} // namespace zembrit
