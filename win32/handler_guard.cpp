#include "win32/handler_guard.h"

#include "window/error_text.h"

namespace zembrit::win32 {

void ReportCurrentException(HWND parent, const ErrorReporter& report) {
    report(parent, window::HandlerFailureText());
}

} // namespace zembrit::win32
