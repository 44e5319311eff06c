#include "ui/workbench/byte_look.h"

#include "ui/workbench/workbench_text.h"
#include "window/byte_marks.h"
#include "window/shown_block.h"

#include <QColor>

namespace zembrit::ui {

namespace {

QColor Mix(const QColor& base, const QColor& accent) {
    const auto rgb = [](const QColor& colour) {
        return window::workbench::Rgb{static_cast<std::uint8_t>(colour.red()),
                                      static_cast<std::uint8_t>(colour.green()),
                                      static_cast<std::uint8_t>(colour.blue())};
    };
    const window::workbench::Rgb mixed = window::workbench::MarkBackground(rgb(base), rgb(accent));
    return QColor(mixed.red, mixed.green, mixed.blue);
}

} // namespace

std::optional<QBrush> StoryBackground(const QPalette& palette, ByteStory story) {
    const std::optional<window::workbench::MarkAccent> accent =
        window::workbench::MarkAccentOf(story);
    if (!accent) {
        return std::nullopt;
    }
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    const QPalette::ColorRole role = *accent == window::workbench::MarkAccent::Highlight
                                         ? QPalette::Highlight
                                         : QPalette::LinkVisited;
    return QBrush(Mix(base, palette.color(QPalette::Active, role)));
}

QString ByteToolTip(std::uint32_t address, std::uint8_t byte, const ByteHistory& history) {
    return ToQString(window::workbench::ByteToolTip(address, byte, history, WindowCharacters()));
}

} // namespace zembrit::ui
