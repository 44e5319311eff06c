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
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    switch (story) {
    case ByteStory::ChangedByRead:
        return QBrush(Mix(base, palette.color(QPalette::Active, QPalette::Highlight)));
    case ByteStory::EditedLocally:
        return QBrush(Mix(base, palette.color(QPalette::Active, QPalette::LinkVisited)));
    case ByteStory::Unchanged:
        break;
    }
    return std::nullopt;
}

std::optional<QFont> StoryFont(const QFont& base, ByteStory story) {
    if (story != ByteStory::EditedLocally) {
        return std::nullopt;
    }
    QFont bold = base;
    bold.setBold(true);
    return bold;
}

QString ByteToolTip(std::uint32_t address, std::uint8_t byte, const ByteHistory& history) {
    return ToQString(window::workbench::ByteToolTip(address, byte, history, WindowCharacters()));
}

} // namespace zembrit::ui
