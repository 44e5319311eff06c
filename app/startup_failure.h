// What an exception that ends a window's start-up means, the same for the Qt
// and the Win32 window: the line to tell the user and the exit status.
//
// A refused port (kExitPortAccess), privileges that could not be dropped
// (kExitPrivileges) and a trace file that cannot be opened (kExitOutputFile)
// keep their statuses; any other of the system's own exceptions is a failed
// exchange with the remote unit (kExitExchangeFailed). Anything else is a
// fault of the program: "internal error: " and its text, kExitInternalError.
#pragma once

#include <string>

namespace zembrit::app {

struct StartupFailure {
    std::string message; // without the program's name in front
    int status;
};

// Describes the exception being handled; call it only from inside a catch
// block.
StartupFailure CurrentStartupFailure();

} // namespace zembrit::app
