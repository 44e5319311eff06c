// How a grid cell is marked beyond its text, the same in both windows:
// - a byte that the last read changed or that the user has edited: the
//   window's accent colour for it (MarkAccentOf) mixed into the cell's base
//   colour, enough to see and little enough that the window's text keeps its
//   contrast on it; no other mark (no bold, no other font);
// - a cell whose text is one control character (window/character_set.h):
//   kControlMark in a colour halfway between the text colour and the
//   background, so that it differs from a blank and from a printing
//   character.
#pragma once

#include "window/character_set.h"
#include "window/read_history.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace zembrit::window::workbench {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

// The share of the accent colour in a marked cell's background.
inline constexpr double kMarkAccentShare = 0.35;

// `base` with kMarkAccentShare of `accent`, each channel rounded.
Rgb MarkBackground(Rgb base, Rgb accent);

// The window's colour that marks a byte: its highlight colour for a byte that
// the last read changed, its link colour for an edited one.
enum class MarkAccent { Highlight, Link };

// None for an unchanged byte.
constexpr std::optional<MarkAccent> MarkAccentOf(ByteStory story) {
    switch (story) {
    case ByteStory::ChangedByRead:
        return MarkAccent::Highlight;
    case ByteStory::EditedLocally:
        return MarkAccent::Link;
    case ByteStory::Unchanged:
        break;
    }
    return std::nullopt;
}

// What a cell of one control character shows instead (a middle dot).
inline constexpr char16_t kControlMark = u'\u00B7';

// True for a cell that shows kControlMark instead of its text: the text is one
// control character. A longer text is shown as it is, whatever it holds.
constexpr bool ShowsControlMark(std::u16string_view cellText) {
    return cellText.size() == 1 && IsControlCharacter(cellText.front());
}

// The colour of kControlMark: halfway between the text colour and the
// background, each channel rounded down.
constexpr Rgb ControlMarkColour(Rgb text, Rgb background) {
    const auto halfway = [](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>((a + b) / 2);
    };
    return {halfway(text.red, background.red), halfway(text.green, background.green),
            halfway(text.blue, background.blue)};
}

} // namespace zembrit::window::workbench
