#include "window/cell_texts.h"

#include "memblock/cell_format.h"

#include <cstdint>

namespace zembrit::window {

std::vector<std::string> DataCellTexts(GridKind kind) {
    std::vector<std::string> texts;
    texts.reserve(257);
    CellTextBuffer buffer;
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<std::uint8_t>(value);
        texts.emplace_back(kind == GridKind::Hex ? HexByteText(byte, buffer) : CharCellText(byte));
    }
    texts.emplace_back(NoByteText);
    return texts;
}

} // namespace zembrit::window
