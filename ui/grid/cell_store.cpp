/*
 * Keeps two records of a cell in step: the byte store, and a wide table that overrides it where
 * the bytes cannot reproduce the text. Both setters renew the bytes and drop or replace the
 * override, so Text can look there first.
 */
#include "ui/grid/cell_store.h"

#include "ui/grid/cell_text_conversion.h"

namespace zembrit::ui {

void TCellStore::Resize(int cols, int rows) {
    bytes_.Resize(cols, rows);
    // Undoes Key: 0x0000000200000005 is row 2, column 5.
    std::erase_if(wide_, [cols, rows](const auto& entry) {
        const auto col = static_cast<int>(entry.first & 0xFFFFFFFFu);
        const auto row = static_cast<int>(entry.first >> 32);
        return col >= cols || row >= rows;
    });
}

void TCellStore::SetBytes(int col, int row, std::string_view bytes) {
    if (!wide_.empty()) {
        wide_.erase(Key(col, row));
    }
    bytes_.Set(col, row, bytes);
}

void TCellStore::SetText(int col, int row, const QString& text) {
    const std::string bytes = CellTextToBytes(text);
    bytes_.Set(col, row, bytes);
    // The round trip decides; an older override must go, or Text would still return it.
    if (CellTextFromBytes(bytes) == text) {
        if (!wide_.empty()) {
            wide_.erase(Key(col, row));
        }
        return;
    }
    wide_[Key(col, row)] = text;
}

QString TCellStore::Text(int col, int row) const {
    if (!wide_.empty()) {
        const auto wide = wide_.find(Key(col, row));
        if (wide != wide_.end()) {
            return wide->second;
        }
    }
    return CellTextFromBytes(bytes_.View(col, row));
}

std::string TCellStore::Bytes(int col, int row) const {
    return std::string(bytes_.View(col, row));
}

} // namespace zembrit::ui
