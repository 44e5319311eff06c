// The hex digits a user may type, wherever a hex number or byte is read:
// 0-9, A-F and a-f.
#pragma once

namespace zembrit {

// The digit's value, 0 to 15; -1 for a character that is no hex digit.
constexpr int HexDigitValue(char ch) {
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    if (ch >= 'A' && ch <= 'F') {
        return ch - 'A' + 10;
    }
    if (ch >= 'a' && ch <= 'f') {
        return ch - 'a' + 10;
    }
    return -1;
}

constexpr bool IsHexDigit(char ch) {
    return HexDigitValue(ch) >= 0;
}

} // namespace zembrit
