#include "window/workbench_format.h"

#include "platform/hex_text.h"

#include <algorithm>

namespace zembrit::window::workbench {

std::u16string Utf16Hex(std::uint32_t value, int digits) {
    // The program's one hex spelling, widened: its digits are ASCII.
    const std::string text =
        zembrit::HexText(value, digits < 0 ? 0 : static_cast<std::size_t>(digits));
    return std::u16string(text.begin(), text.end());
}

std::u16string Utf16Address(std::uint16_t address) {
    return u"$" + Utf16Hex(address, 4);
}

std::u16string Utf16Decimal(std::uint32_t value) {
    std::u16string text;
    do {
        text.push_back(static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value != 0);
    std::reverse(text.begin(), text.end());
    return text;
}

std::u16string Utf16Binary(std::uint8_t byte) {
    std::u16string text;
    for (int bit = 7; bit >= 0; --bit) {
        text.push_back((byte >> bit) & 1 ? u'1' : u'0');
    }
    return text;
}

} // namespace zembrit::window::workbench
