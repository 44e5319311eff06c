// Shows the wait cursor for the life of the guard: a command blocks the
// window while it talks to the remote unit.
#pragma once

#include <QApplication>
#include <QCursor>

namespace zembrit::ui {

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace zembrit::ui
