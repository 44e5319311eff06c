// The workbench's shared words and rules in Qt's terms: its UTF-16 texts as
// QString, its shortcuts as key sequences, and the window's character set.
#pragma once

#include "commands/character_set.h"
#include "commands/workbench_texts.h"

#include <QKeySequence>
#include <QString>

#include <string_view>

namespace zembrit::ui {

inline QString ToQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

QKeySequence KeyOf(commands::workbench::Shortcut key);

// The window's 8-bit character set (ui/grid/ansi_charset.h).
const commands::workbench::CharacterSet& WindowCharacters();

} // namespace zembrit::ui
