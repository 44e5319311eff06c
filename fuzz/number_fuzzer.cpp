// Fuzzes the number rule against a small model written here from the rule's
// text alone: any difference in value or in error is a failure.
#include "app/number_rule.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool IsDec(char c) {
    return c >= '0' && c <= '9';
}
bool IsHex(char c) {
    return IsDec(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
int HexValue(char c) {
    // Setting bit 0x20 folds upper case to lower, so 'F' and 'f' both give 15. The result has
    // meaning only for characters IsHex accepts, so Model tests that first.
    return IsDec(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}

// The rule, read as a grammar: blanks* ( [+-] dec+ | "$" hex+ ), nothing after.
std::optional<std::int32_t> Model(std::string_view text, bool allowZeroX) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    std::string_view rest = text.substr(i);
    std::string_view digits;
    bool hex = false;
    if (!rest.empty() && rest[0] == '$') {
        hex = true;
        digits = rest.substr(1);
    } else if (allowZeroX && rest.size() >= 2 && rest[0] == '0' &&
               (rest[1] == 'x' || rest[1] == 'X')) {
        // A bare "0x" also gets here and is refused below for having no digits. Without allowZeroX
        // the text is read as decimal and fails at the x.
        hex = true;
        digits = rest.substr(2);
    }
    if (hex) {
        if (digits.empty()) {
            return std::nullopt;
        }
        std::uint64_t value = 0;
        for (char c : digits) {
            if (!IsHex(c)) {
                return std::nullopt;
            }
            value = value * 16 + static_cast<std::uint64_t>(HexValue(c));
            // Testing after each digit keeps value below 2^32 before the next multiplication, so
            // even a very long input cannot overflow 64 bits.
            if (value > 0xFFFFFFFFull) {
                return std::nullopt;
            }
        }
        // The 32 bits are kept as a pattern: $FFFFFFFF gives -1 and $80000000 gives -2147483648.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }
    bool negative = false;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    }
    if (rest.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (char c : rest) {
        if (!IsDec(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        // The limit is one above the largest positive value because the sign is not applied yet:
        // "-2147483648" is valid, while the same digits without a minus are refused after the
        // negation.
        if (value > 2147483648LL) {
            return std::nullopt;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > 2147483647LL) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

void Check(std::string_view text, bool allowZeroX) {
    const auto expected = Model(text, allowZeroX);
    try {
        const std::int32_t got =
            allowZeroX ? zembrit::CommandLineStrToInt(text) : zembrit::StrToInt(text);
        if (!expected || *expected != got) {
            std::abort();
        }
    } catch (const zembrit::EConvertError& e) {
        // A refusal is right only if Model refused too and the message quotes the whole text,
        // leading blanks included.
        if (expected || e.Message() != "'" + std::string(text) + "' is not a valid integer value") {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Check(text, false);
    Check(text, true);
    return 0;
}
