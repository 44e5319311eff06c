// The workbench's shared words and rules in Qt's terms: its UTF-16 texts as
// QString, its shortcuts as key sequences.
#pragma once

#include "window/character_set.h"
#include "window/workbench_texts.h"

#include <QKeySequence>
#include <QString>

#include <string_view>

namespace zembrit::ui {

inline QString ToQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

QKeySequence KeyOf(window::workbench::Shortcut key);

using window::workbench::WindowCharacters;

} // namespace zembrit::ui
