#include "ui/handler_guard.h"

#include "window/error_text.h"

namespace zembrit::ui {

void ReportCurrentException(QWidget* parent, const ErrorReporter& report) {
    report(parent, BoxText(window::HandlerFailureText()));
}

} // namespace zembrit::ui
