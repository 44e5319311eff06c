#include "blockfile/hex_dump.h"

#include "blockfile/record_text.h"
#include "platform/printable.h"

#include <algorithm>
#include <sstream>

namespace zembrit::blockfile {

namespace {
constexpr std::size_t kBytesPerLine = 16;
}

void WriteHexDump(std::ostream& out, std::uint32_t address, std::span<const std::uint8_t> bytes) {
    std::string line;
    for (std::size_t start = 0; start < bytes.size(); start += kBytesPerLine) {
        const auto row = bytes.subspan(start, std::min(kBytesPerLine, bytes.size() - start));
        // Added in 64 bits, so the label does not wrap to 0 past 0xFFFFFFFF.
        line = AddressText(std::uint64_t{address} + start);
        line += ' ';
        // Runs over all 16 columns even in a short last row, so that the character column stays
        // aligned: 3 bytes are followed by 13 blank cells.
        for (std::size_t i = 0; i < kBytesPerLine; ++i) {
            line += ' ';
            if (i < row.size()) {
                AppendHexByte(line, row[i]);
            } else {
                line += "  ";
            }
        }
        line += "  ";
        for (std::uint8_t byte : row) {
            line += IsPrintable(byte) ? static_cast<char>(byte) : '.';
        }
        line += '\n';
        out << line;
    }
}

std::string HexDumpText(std::uint32_t address, std::span<const std::uint8_t> bytes) {
    std::ostringstream out;
    WriteHexDump(out, address, bytes);
    return out.str();
}

} // namespace zembrit::blockfile
