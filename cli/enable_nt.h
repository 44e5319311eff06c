// The enable-nt command: opens the Windows NT port-access device
// "\\.\giveio" for this process. The window's button reports nothing; the
// tool says what happened.
#pragma once

#include "platform/exception.h"

namespace zembrit::cli {

// A command that this system cannot run (exit status 2).
class ENotOnThisSystem : public Exception {
public:
    using Exception::Exception;
};

// Raises ENotOnThisSystem elsewhere than on Windows, before anything is done.
void RequireWindowsNt();

// EnableNTPortAccess, then on Windows: EPortAccess naming the reason when the
// device could not be opened (GIVEIO.SYS missing or not started).
void EnableNtCommand();

} // namespace zembrit::cli
