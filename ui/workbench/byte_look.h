// How a byte's cell looks beyond its text: the colours that tell a byte that
// the last read changed and one edited since, and the tooltip that says what
// the byte is and was.
#pragma once

#include "ui/workbench/workbench_text.h"
#include "window/read_history.h"
#include "window/workbench_texts.h"

#include <QBrush>
#include <QPalette>
#include <QString>

#include <cstdint>
#include <optional>

namespace zembrit::ui {

// The tooltip over a cell that shows no byte.
inline const QString kNoByteToolTip = ToQString(window::workbench::kNoByteToolTip);

// The background of a changed or edited byte, made from the palette so that
// the palette's text stays readable on it in light and dark palettes; none
// for an unchanged byte.
std::optional<QBrush> StoryBackground(const QPalette& palette, ByteStory story);

// The shared tooltip text (window/shown_block.h) in the window's
// character set.
QString ByteToolTip(std::uint32_t address, std::uint8_t byte, const ByteHistory& history);

} // namespace zembrit::ui
