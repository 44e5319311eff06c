/*
 * Turns shortcut descriptions into Qt key sequences and wraps the window's character conversion as
 * a pair of functions.
 */
#include "ui/workbench/workbench_text.h"

#include "ui/grid/ansi_charset.h"

namespace zembrit::ui {

QKeySequence KeyOf(commands::workbench::Shortcut key) {
    if (key.ctrl) {
        // Letters must be capitals: 'G' is 6 past 'A', giving Qt::Key_G.
        return QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_A + (key.letter - 'A')));
    }
    // Function keys count from 1, so 3 gives F3.
    return QKeySequence(static_cast<Qt::Key>(Qt::Key_F1 + (key.function - 1)));
}

const commands::workbench::CharacterSet& WindowCharacters() {
    static const commands::workbench::CharacterSet characters{
        [](std::uint8_t byte) { return static_cast<char16_t>(AnsiToChar(byte).unicode()); },
        [](char16_t ch) { return AnsiFromChar(QChar(ch)); }};
    return characters;
}

} // namespace zembrit::ui
