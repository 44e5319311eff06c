// The background of a byte that the last read changed or that the user has
// edited: the window's accent colour for it mixed into the cell's base
// colour, enough to see and little enough that the window's text keeps its
// contrast on it.
#pragma once

#include <cstdint>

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

} // namespace zembrit::window::workbench
