#include "window/error_text.h"

#include "app/port_advice.h"
#include "platform/exception.h"

#include <exception>
#include <iostream>

namespace zembrit::window {

using app::FrontEnd;
using app::PortAccessText;

HandlerFailure CurrentHandlerFailure() {
    try {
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

std::string ErrorBoxText(std::string_view message) {
    std::string text(message);
    text += '.';
    return text;
}

std::string InternalErrorBoxText(std::string_view what) {
    std::string text = "Internal error: ";
    text += ErrorBoxText(what);
    return text;
}

std::string HandlerFailureText() {
    const HandlerFailure failure = CurrentHandlerFailure();
    if (!failure.internal) {
        return ErrorBoxText(failure.message);
    }
    std::cerr << InternalErrorLine(failure.message) << std::endl;
    return InternalErrorBoxText(failure.message);
}

} // namespace zembrit::window
