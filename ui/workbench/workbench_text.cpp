#include "ui/workbench/workbench_text.h"

namespace zembrit::ui {

QKeySequence KeyOf(window::workbench::Shortcut key) {
    if (key.ctrl) {
        return QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_A + (key.letter - 'A')));
    }
    return QKeySequence(static_cast<Qt::Key>(Qt::Key_F1 + (key.function - 1)));
}

} // namespace zembrit::ui
