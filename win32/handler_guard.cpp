#include "win32/handler_guard.h"

#include "app/port_advice.h"
#include "platform/exception.h"

#include <exception>
#include <iostream>
#include <string_view>

namespace zembrit::win32 {

namespace {

void ReportInternalError(HWND parent, const ErrorReporter& report, std::string_view what) {
    std::cerr << "zembrit: internal error: " << what << std::endl;
    report(parent, InternalErrorText(what));
}

} // namespace

void ReportCurrentException(HWND parent, const ErrorReporter& report) {
    try {
        throw;
    } catch (const EPortAccess& e) {
        // A refused port: the facts, then the way out that the window offers.
        report(parent, ErrorBoxText(app::PortAccessText(e, app::FrontEnd::Window)));
    } catch (const Exception& e) {
        report(parent, ErrorBoxText(e.Message()));
    } catch (const std::exception& e) {
        ReportInternalError(parent, report, e.what());
    } catch (...) {
        ReportInternalError(parent, report, "an exception of unknown type");
    }
}

} // namespace zembrit::win32
