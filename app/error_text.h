// What an exception that leaves one of a window's handlers means, the same
// for the Qt and the Win32 window: the message for the error box, and
// whether it is a fault of the program.
//
// A refused port gives its facts and the way out that the window offers; any
// other of the system's own exceptions gives its message. Anything else is a
// fault of the program: its text ("an exception of unknown type" when it has
// none), which the window writes to standard error (InternalErrorLine) and
// shows as "Internal error: ...".
#pragma once

#include <string>
#include <string_view>

namespace zembrit::app {

struct HandlerFailure {
    std::string message; // the box's text without the full stop
    bool internal;       // a fault of the program: message is the exception's text
};

// Describes the exception being handled; call it only from inside a catch
// block.
HandlerFailure CurrentHandlerFailure();

// The line written to standard error for a fault of the program.
std::string InternalErrorLine(std::string_view what);

} // namespace zembrit::app
