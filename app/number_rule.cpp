/*
 * Turns typed text into a signed 32-bit integer or throws. Both public functions go through Read
 * and differ just in whether a 0x prefix is accepted. Read skips leading blanks, picks the hex or
 * decimal reader by the prefix, and passes the untouched text along so that an error quotes what
 * was typed.
 */
#include "app/number_rule.h"

#include "platform/hex_text.h"

#include <string>

namespace zembrit {

namespace {

[[noreturn]] void Refuse(std::string_view text) {
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

// One or more hex digits filling `rest` exactly, as a 32-bit pattern.
std::int32_t ReadHex(std::string_view rest, std::string_view text) {
    if (rest.empty()) {
        Refuse(text);
    }
    std::uint64_t value = 0;
    for (char c : rest) {
        const int digit = HexDigitValue(c);
        if (digit < 0) {
            Refuse(text);
        }
        value = value * 16 + static_cast<unsigned>(digit);
        // Checking after each digit keeps value within 32 bits before the next multiplication, so
        // the 64-bit arithmetic cannot wrap however long the text is.
        if (value > 0xFFFFFFFFu) {
            Refuse(text);
        }
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// An optional sign and one or more decimal digits filling `rest` exactly.
std::int32_t ReadDecimal(std::string_view rest, std::string_view text) {
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    if (rest.empty()) {
        Refuse(text);
    }
    // The negative range reaches one further: -2147483648 is accepted, 2147483648 is refused. The
    // sign is applied in 64 bits because that magnitude does not fit std::int32_t.
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::uint64_t value = 0;
    for (char c : rest) {
        if (c < '0' || c > '9') {
            Refuse(text);
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > limit) {
            Refuse(text);
        }
    }
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(value)
                                              : static_cast<std::int64_t>(value));
}

std::int32_t Read(std::string_view text, bool allowHexPrefix) {
    std::string_view rest = text;
    while (!rest.empty() && rest.front() == ' ') {
        rest.remove_prefix(1);
    }
    if (!rest.empty() && rest.front() == '$') {
        return ReadHex(rest.substr(1), text);
    }
    // Without the flag, 0x10 goes to ReadDecimal, which refuses it at the x.
    if (allowHexPrefix && rest.size() >= 2 && rest[0] == '0' &&
        (rest[1] == 'x' || rest[1] == 'X')) {
        return ReadHex(rest.substr(2), text);
    }
    return ReadDecimal(rest, text);
}

} // namespace

std::int32_t StrToInt(std::string_view text) {
    return Read(text, false);
}

std::int32_t CommandLineStrToInt(std::string_view text) {
    return Read(text, true);
}

} // namespace zembrit
