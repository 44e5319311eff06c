// Finding a run of bytes in the block, in address order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zembrit {

// The bytes of a hex text such as "4A 4B" or "4a4b": pairs of hex digits
// (either case), with blanks and tabs anywhere around them. Nothing when the
// text holds another character, an odd number of digits, or no digit.
std::optional<std::vector<std::uint8_t>> HexBytesPattern(std::string_view text);

// The first index at or after `from` where `pattern` lies wholly inside
// `block`; failing that, the first one before `from` (the search wraps once
// around the block's end). A `from` at or past the end searches from 0.
// Nothing for an empty pattern or when no index holds it.
std::optional<std::size_t> FindBytes(std::span<const std::uint8_t> block,
                                     std::span<const std::uint8_t> pattern, std::size_t from);

} // namespace zembrit
