// The texts of a grid's cells as the Qt grid shows them (QString), over the
// shared byte store (window/grid_cells.h).
//
// Every text of 8-bit characters (all the memory block writes) lives in the
// byte store: compactly, without an allocation per cell. A text with a
// character outside the grid's 8-bit set, as an editor may deliver, is kept
// here as it was typed, in a table that is empty in the usual case; the byte
// store holds its 8-bit conversion.
//
// 8-bit texts and the texts shown (QString) convert through cell_text_conversion.h.
#pragma once

#include "window/grid_cells.h"

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zembrit::ui {

class TCellStore {
public:
    int Cols() const { return bytes_.Cols(); }
    int Rows() const { return bytes_.Rows(); }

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
    static std::uint64_t Key(int col, int row) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32) |
               static_cast<std::uint32_t>(col);
    }

    TGridCells bytes_;
    std::unordered_map<std::uint64_t, QString> wide_; // by Key(col, row)
};

} // namespace zembrit::ui
