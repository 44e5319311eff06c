#include "win32/handler_guard.h"

#include "app/error_text.h"

#include <iostream>

namespace zembrit::win32 {

void ReportCurrentException(HWND parent, const ErrorReporter& report) {
    const app::HandlerFailure failure = app::CurrentHandlerFailure();
    if (failure.internal) {
        std::cerr << app::InternalErrorLine(failure.message) << std::endl;
        report(parent, InternalErrorText(failure.message));
        return;
    }
    report(parent, ErrorBoxText(failure.message));
}

} // namespace zembrit::win32
