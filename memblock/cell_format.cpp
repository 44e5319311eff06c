#include "memblock/cell_format.h"

namespace zembrit {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Writes value in upper-case hex, at least minDigits digits, so that it ends
// at the end of `buffer`; returns the index of its first digit.
std::size_t WriteHexAtEnd(std::uint64_t value, std::size_t minDigits, CellTextBuffer& buffer) {
    std::size_t start = buffer.size();
    do {
        buffer[--start] = kHexDigits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    while (buffer.size() - start < minDigits) {
        buffer[--start] = '0';
    }
    return start;
}

std::string_view Tail(const CellTextBuffer& buffer, std::size_t start) {
    return {buffer.data() + start, buffer.size() - start};
}

} // namespace

std::string_view HexByteText(std::uint8_t value, CellTextBuffer& buffer) {
    buffer[0] = kHexDigits[value >> 4];
    buffer[1] = kHexDigits[value & 0xF];
    return {buffer.data(), 2};
}

std::string_view HeaderText(std::int32_t offset, CellTextBuffer& buffer) {
    // The magnitude in 64 bits, so that the most negative offset has one too.
    const std::int64_t wide = offset;
    const auto magnitude = static_cast<std::uint64_t>(wide < 0 ? -wide : wide);
    std::size_t start = WriteHexAtEnd(magnitude, 1, buffer);
    buffer[--start] = offset < 0 ? '-' : '+';
    return Tail(buffer, start);
}

std::string_view RowLabelText(std::uint64_t address, CellTextBuffer& buffer) {
    return Tail(buffer, WriteHexAtEnd(address, 6, buffer));
}

} // namespace zembrit
