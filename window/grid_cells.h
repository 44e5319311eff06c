// The byte texts of a grid's cells, row by row, stored compactly; the store
// behind both windows' string grids.
//
// A cell is an 8-byte slot. A text of up to seven bytes (every text the
// memory block writes: two hex digits, one character, "**", a header, a
// six-digit row label) lives inside its slot, so filling tens of thousands of
// cells allocates nothing. A longer text is kept aside, in a table that is
// empty in the usual case.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zembrit {

class TGridCells {
public:
    int Cols() const { return cols_; }
    int Rows() const { return rows_; }

    // New dimensions; texts of cells inside both the old and the new grid are
    // kept, new cells are empty. Callers keep (col, row) inside the grid.
    void Resize(int cols, int rows);

    void Set(int col, int row, std::string_view bytes);
    // A view of the stored text, valid until the cell or the size changes.
    std::string_view View(int col, int row) const;

    // How many texts are kept aside (longer than a slot holds).
    std::size_t AsideCount() const { return aside_.size(); }

private:
    static constexpr std::uint8_t kInline = 7;
    static constexpr std::uint8_t kAside = 0xFF;
    struct Slot {
        std::uint8_t size = 0; // 0 to kInline, or kAside
        std::array<char, kInline> bytes{};
    };
    static_assert(sizeof(Slot) == 8);

    std::size_t Index(int col, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
               static_cast<std::size_t>(col);
    }

    int cols_ = 0;
    int rows_ = 0;
    std::vector<Slot> slots_;                            // cols_ * rows_, row by row
    std::unordered_map<std::size_t, std::string> aside_; // by slot index
};

} // namespace zembrit
