#include "ui/workbench/byte_look.h"

#include "commands/shown_block.h"
#include "ui/workbench/workbench_text.h"

#include <QColor>

namespace zembrit::ui {

namespace {

// The share of the accent colour in a marked cell's background: enough to
// see, little enough that the palette's text keeps its contrast.
constexpr double kAccentShare = 0.35;

QColor Mix(const QColor& base, const QColor& accent, double share) {
    const auto blend = [share](int a, int b) {
        return static_cast<int>(a * (1.0 - share) + b * share + 0.5);
    };
    return QColor(blend(base.red(), accent.red()), blend(base.green(), accent.green()),
                  blend(base.blue(), accent.blue()));
}

} // namespace

std::optional<QBrush> StoryBackground(const QPalette& palette, ByteStory story) {
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    switch (story) {
    case ByteStory::ChangedByRead:
        return QBrush(
            Mix(base, palette.color(QPalette::Active, QPalette::Highlight), kAccentShare));
    case ByteStory::EditedLocally:
        return QBrush(
            Mix(base, palette.color(QPalette::Active, QPalette::LinkVisited), kAccentShare));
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
    return ToQString(commands::workbench::ByteToolTip(address, byte, history, WindowCharacters()));
}

} // namespace zembrit::ui
