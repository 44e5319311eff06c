#include "window/workbench_moves.h"

#include "window/byte_search.h"
#include "window/workbench_texts.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace zembrit::window::workbench {

Move GoToAddress(const TMemBlock& block, std::int32_t number) {
    const auto address = static_cast<std::uint16_t>(number);
    const TGridLayout layout(block);
    const std::optional<std::int32_t> index = layout.IndexOfAddress(address);
    if (!index) {
        return {std::nullopt, AddressOutsideBlock(address)};
    }
    const std::optional<GridCell> cell = layout.CellOf(GridKind::Hex, *index);
    if (!cell) {
        return {std::nullopt, NoCellShowsAddress(address)};
    }
    return {cell, {}};
}

namespace {

// A hex pattern's characters as the byte search reads them; any other
// character stands as one that it refuses.
std::string Narrow(std::u16string_view text) {
    std::string narrow;
    for (const char16_t ch : text) {
        narrow.push_back(ch < 0x80 ? static_cast<char>(ch) : '?');
    }
    return narrow;
}

} // namespace

Move FindInShown(const TMemBlock& block, const TShownBlock& shown, const FindRequest& request,
                 std::int32_t from, const CharacterSet& characters) {
    std::vector<std::uint8_t> pattern;
    if (request.text) {
        for (const char16_t ch : request.pattern) {
            const std::optional<std::uint8_t> byte = characters.byteOf(ch);
            if (!byte) {
                return {std::nullopt, CharacterHasNoByte(ch)};
            }
            pattern.push_back(*byte);
        }
    } else if (auto bytes = HexBytesPattern(Narrow(request.pattern))) {
        pattern = std::move(*bytes);
    } else {
        return {std::nullopt, NotHexBytes(request.pattern)};
    }

    // Only the bytes that a cell shows are searched: the first byte of a
    // block at an odd address has none.
    const TGridLayout layout(block);
    const std::span<const std::uint8_t> all = shown.Bytes();
    const std::int32_t first = !all.empty() && !layout.CellOf(GridKind::Hex, 0) ? 1 : 0;
    const std::span<const std::uint8_t> searched = all.subspan(static_cast<std::size_t>(first));
    const std::optional<std::size_t> found =
        FindBytes(searched, pattern, static_cast<std::size_t>(std::max(from - first, 0)));
    const std::optional<GridCell> cell =
        found ? layout.CellOf(GridKind::Hex, static_cast<std::int32_t>(*found) + first)
              : std::nullopt;
    if (!cell) {
        return {std::nullopt, NotInBlock(request.text, request.pattern)};
    }
    return {cell, {}};
}

} // namespace zembrit::window::workbench
