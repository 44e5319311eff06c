#include "window/byte_marks.h"

namespace zembrit::window::workbench {

Rgb MarkBackground(Rgb base, Rgb accent) {
    const auto blend = [](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(a * (1.0 - kMarkAccentShare) + b * kMarkAccentShare + 0.5);
    };
    return {blend(base.red, accent.red), blend(base.green, accent.green),
            blend(base.blue, accent.blue)};
}

} // namespace zembrit::window::workbench
