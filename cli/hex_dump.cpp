/*
 * Writes a block as lines of offset, hex bytes and characters, padding a short last line so that
 * its characters stay in their column.
 */
#include "cli/hex_dump.h"

#include "memblock/printable.h"

#include <algorithm>
#include <cstdio>

namespace zembrit::cli {

namespace {
constexpr std::size_t kBytesPerLine = 16;
}

void WriteHexDump(std::ostream& out, std::span<const std::uint8_t> block) {
    for (std::size_t start = 0; start < block.size(); start += kBytesPerLine) {
        // A block of 20 bytes gives a second line that starts at 16 and holds 4.
        const auto line = block.subspan(start, std::min(kBytesPerLine, block.size() - start));
        // Room for the widest text: a 64-bit offset of 16 digits, a space and the closing null.
        char text[24];
        std::snprintf(text, sizeof text, "%04zX ", start);
        out << text;
        for (std::size_t i = 0; i < kBytesPerLine; ++i) {
            if (i < line.size()) {
                std::snprintf(text, sizeof text, " %02X", line[i]);
                out << text;
            } else {
                // As wide as one " %02X" cell.
                out << "   ";
            }
        }
        out << "  ";
        for (std::uint8_t byte : line) {
            out << (IsPrintable(byte) ? static_cast<char>(byte) : '.');
        }
        out << '\n';
    }
}

} // namespace zembrit::cli
