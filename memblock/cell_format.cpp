#include "memblock/cell_format.h"

#include "platform/hex_text.h"

namespace zembrit {

std::string_view HexByteText(std::uint8_t value, CellTextBuffer& buffer) {
    return {buffer.data(), WriteHex(buffer.data(), value, 2)};
}

std::string_view HeaderText(std::int32_t offset, CellTextBuffer& buffer) {
    // The magnitude in 64 bits, so that the most negative offset has one too.
    const std::int64_t wide = offset;
    const auto magnitude = static_cast<std::uint64_t>(wide < 0 ? -wide : wide);
    buffer[0] = offset < 0 ? '-' : '+';
    return {buffer.data(), 1 + WriteHex(buffer.data() + 1, magnitude, 1)};
}

std::string_view RowLabelText(std::uint64_t address, CellTextBuffer& buffer) {
    return {buffer.data(), WriteHex(buffer.data(), address, kAddressDigits)};
}

} // namespace zembrit
