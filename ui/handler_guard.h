// What happens to an exception that leaves one of the window's handlers.
//
// Which exception shows what is decided once for both windows
// (window/error_text.h): the system's own exceptions reach the user as their
// message and "." in the error box; anything else is a fault of the program,
// written to standard error and shown as "Internal error: ...". The window
// only shows the text. No exception passes on into the toolkit's event loop.
#pragma once

#include "ui/error_box.h"

#include <utility>

class QWidget;

namespace zembrit::ui {

// Reports the exception being handled through `report`; call it only from
// inside a catch block.
void ReportCurrentException(QWidget* parent, const ErrorReporter& report);

// Runs `body` and reports an exception that leaves it.
template <typename Body>
void RunGuarded(QWidget* parent, const ErrorReporter& report, Body&& body) {
    try {
        std::forward<Body>(body)();
    } catch (...) {
        ReportCurrentException(parent, report);
    }
}

} // namespace zembrit::ui
