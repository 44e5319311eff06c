#include "ui/workbench/byte_look.h"

#include "memblock/cell_format.h"
#include "platform/hex_text.h"
#include "ui/grid/ansi_charset.h"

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

QString Hex2(std::uint8_t byte) {
    return QString::fromStdString(ByteHex(byte));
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
    CellTextBuffer buffer;
    const std::string_view label = RowLabelText(address, buffer);
    const bool control = IsControlByte(byte);
    QStringList lines{
        QStringLiteral("Address %1").arg(QString::fromLatin1(label.data(), label.size())),
        QStringLiteral("Byte %1 hex, %2 decimal, %3 binary")
            .arg(Hex2(byte))
            .arg(byte)
            .arg(byte, 8, 2, QLatin1Char('0')),
        control ? QStringLiteral("Character: control code")
                : QStringLiteral("Character: %1").arg(AnsiToChar(byte))};
    switch (history.story) {
    case ByteStory::ChangedByRead:
        lines.push_back(QStringLiteral("was %1 at the previous read").arg(Hex2(history.was)));
        break;
    case ByteStory::EditedLocally:
        lines.push_back(QStringLiteral("edited, was %1 at the read").arg(Hex2(history.was)));
        break;
    case ByteStory::Unchanged:
        break;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace zembrit::ui
