#include "window/byte_search.h"

#include "platform/hex_text.h"

#include <algorithm>

namespace zembrit {

std::optional<std::vector<std::uint8_t>> HexBytesPattern(std::string_view text) {
    std::vector<std::uint8_t> digits;
    for (const char ch : text) {
        if (ch == ' ' || ch == '\t') {
            continue;
        }
        const int value = HexDigitValue(ch);
        if (value < 0) {
            return std::nullopt;
        }
        digits.push_back(static_cast<std::uint8_t>(value));
    }
    if (digits.empty() || digits.size() % 2 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(digits[i] * 16 + digits[i + 1]));
    }
    return bytes;
}

std::optional<std::size_t> FindBytes(std::span<const std::uint8_t> block,
                                     std::span<const std::uint8_t> pattern, std::size_t from) {
    if (pattern.empty() || pattern.size() > block.size()) {
        return std::nullopt;
    }
    const auto at = [&](auto first, auto last) -> std::optional<std::size_t> {
        // Starts in [first, last) whose pattern ends inside the block.
        const auto end = block.begin() + static_cast<std::ptrdiff_t>(
                                             std::min(block.size(), last + pattern.size() - 1));
        const auto found = std::search(block.begin() + static_cast<std::ptrdiff_t>(first), end,
                                       pattern.begin(), pattern.end());
        if (found == end) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(found - block.begin());
    };
    const std::size_t start = from < block.size() ? from : 0;
    if (const auto found = at(start, block.size())) {
        return found;
    }
    return start > 0 ? at(std::size_t{0}, start) : std::nullopt;
}

} // namespace zembrit
