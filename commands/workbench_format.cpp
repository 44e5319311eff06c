#include "commands/workbench_format.h"

#include <algorithm>

namespace zembrit::commands::workbench {

std::u16string HexText(std::uint32_t value, int digits) {
    std::u16string text;
    do {
        text.push_back(u"0123456789ABCDEF"[value % 16]);
        value /= 16;
    } while (value != 0);
    while (static_cast<int>(text.size()) < digits) {
        text.push_back(u'0');
    }
    std::reverse(text.begin(), text.end());
    return text;
}

std::u16string AddressText(std::uint16_t address) {
    return u"$" + HexText(address, 4);
}

std::u16string DecimalText(std::uint32_t value) {
    std::u16string text;
    // The body runs before the test so that 0 gives "0"; 120 is collected as "021" and then
    // reversed.
    do {
        text.push_back(static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value != 0);
    std::reverse(text.begin(), text.end());
    return text;
}

std::u16string BinaryText(std::uint8_t byte) {
    std::u16string text;
    for (int bit = 7; bit >= 0; --bit) {
        text.push_back((byte >> bit) & 1 ? u'1' : u'0');
    }
    return text;
}

} // namespace zembrit::commands::workbench
