// The texts of a grid's cells, row by row, stored compactly.
//
// A cell is an 8-byte slot. A text of up to seven 8-bit characters (every
// text the memory block writes: two hex digits, one character, "**", a header,
// a six-digit row label) lives inside its slot, so filling tens of thousands
// of cells allocates nothing. Any other text (longer, or with a character
// outside the grid's 8-bit set, as an editor may deliver) is kept aside, in a
// table that is empty in the usual case.
//
// 8-bit texts and the texts shown (QString) convert through cell_text.h.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zembrit::ui {

class TCellStore {
public:
    int Cols() const { return cols_; }
    int Rows() const { return rows_; }

    // New dimensions; texts of cells inside both the old and the new grid are
    // kept, new cells are empty. Callers keep (col, row) inside the grid.
    void Resize(int cols, int rows);

    void SetBytes(int col, int row, std::string_view bytes);
    void SetText(int col, int row, const QString& text);
    // The shown text: one-character texts and hex pairs come from a shared
    // cache and allocate nothing.
    QString Text(int col, int row) const;
    std::string Bytes(int col, int row) const;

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
    void SetInline(std::size_t index, std::string_view bytes);

    int cols_ = 0;
    int rows_ = 0;
    std::vector<Slot> slots_;                        // cols_ * rows_, row by row
    std::unordered_map<std::size_t, QString> aside_; // by slot index
};

} // namespace zembrit::ui
