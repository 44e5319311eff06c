/*
 * Fetches the text for the exception being handled and passes it to the reporter.
 */
#include "win32/handler_guard.h"

#include "app/error_text.h"

namespace zembrit::win32 {

void ReportCurrentException(HWND parent, const ErrorReporter& report) {
    report(parent, app::HandlerFailureText());
}

} // namespace zembrit::win32
