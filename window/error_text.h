// What an exception that leaves one of a window's handlers means, the same
// for the Qt and the Win32 window: the message for the error box, and
// whether it is a fault of the program.
//
// A refused port gives its facts and the way out that the window offers; any
// other of the system's own exceptions gives its message. Anything else is a
// fault of the program: its text ("an exception of unknown type" when it has
// none), written to standard error (InternalErrorLine) and shown as
// "Internal error: ...". A window only shows the text that HandlerFailureText
// gives.
#pragma once

#include <string>
#include <string_view>

namespace zembrit::window {

struct HandlerFailure {
    std::string message; // the box's text without the full stop
    bool internal;       // a fault of the program: message is the exception's text
};

// Describes the exception being handled; call it only from inside a catch
// block.
HandlerFailure CurrentHandlerFailure();

// The line written to standard error for a fault of the program.
std::string InternalErrorLine(std::string_view what);

// The error box's text for a message: the message and ".", always added,
// also behind a message that already ends in a full stop.
std::string ErrorBoxText(std::string_view message);

// The error box's text for a fault of the program: "Internal error: ", the
// exception's text and ".".
std::string InternalErrorBoxText(std::string_view what);

// The error box's text for the exception being handled (8-bit, UTF-8 where
// the message is); a fault of the program is written to standard error
// first. Call it only from inside a catch block.
std::string HandlerFailureText();

} // namespace zembrit::window
