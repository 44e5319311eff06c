/*
 * Sorts the exception in flight by its type into a box text and a fault flag, and words the
 * standard error line.
 */
#include "app/error_text.h"

#include "app/port_advice.h"
#include "platform/exception.h"

#include <exception>

namespace zembrit::app {

HandlerFailure CurrentHandlerFailure() {
    try {
        // With no exception in flight, a bare throw ends the program through std::terminate.
        throw;
    } catch (const EPortAccess& e) {
        return {PortAccessText(e, FrontEnd::Window), false};
    } catch (const Exception& e) {
        return {e.Message(), false};
    } catch (const std::exception& e) {
        return {e.what(), true};
    } catch (...) {
        return {"an exception of unknown type", true};
    }
}

std::string InternalErrorLine(std::string_view what) {
    std::string line = "zembrit: internal error: ";
    line += what;
    return line;
}

} // namespace zembrit::app
