#include "window/grid_cells.h"

#include <algorithm>
#include <cstring>

namespace zembrit {

void TGridCells::Resize(int cols, int rows) {
    if (cols == cols_) {
        // Row by row: a change of the row count keeps every leading row.
        slots_.resize(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
        std::erase_if(aside_, [this](const auto& entry) { return entry.first >= slots_.size(); });
        rows_ = rows;
        return;
    }
    std::vector<Slot> resized(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
    std::unordered_map<std::size_t, std::string> aside;
    const int keptCols = std::min(cols, cols_);
    const int keptRows = std::min(rows, rows_);
    for (int row = 0; row < keptRows; ++row) {
        for (int col = 0; col < keptCols; ++col) {
            const std::size_t from = Index(col, row);
            const std::size_t to = static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
                                   static_cast<std::size_t>(col);
            resized[to] = slots_[from];
            if (slots_[from].size == kAside) {
                aside.emplace(to, std::move(aside_[from]));
            }
        }
    }
    slots_ = std::move(resized);
    aside_ = std::move(aside);
    cols_ = cols;
    rows_ = rows;
}

void TGridCells::Set(int col, int row, std::string_view bytes) {
    const std::size_t index = Index(col, row);
    Slot& slot = slots_[index];
    if (bytes.size() > kInline) {
        aside_[index].assign(bytes);
        slot.size = kAside;
        return;
    }
    if (slot.size == kAside) {
        aside_.erase(index);
    }
    slot.size = static_cast<std::uint8_t>(bytes.size());
    std::memcpy(slot.bytes.data(), bytes.data(), bytes.size());
}

std::string_view TGridCells::View(int col, int row) const {
    const std::size_t index = Index(col, row);
    const Slot& slot = slots_[index];
    if (slot.size == kAside) {
        return aside_.at(index);
    }
    return std::string_view(slot.bytes.data(), slot.size);
}

} // namespace zembrit
