/*
 * Passes the handler failure text, as box text, to the given reporter.
 */
#include "ui/handler_guard.h"

#include "app/error_text.h"

namespace zembrit::ui {

void ReportCurrentException(QWidget* parent, const ErrorReporter& report) {
    report(parent, BoxText(app::HandlerFailureText()));
}

} // namespace zembrit::ui
