// The enable-nt command: opens the Windows NT port-access device
// "\\.\giveio" for this process. The window's button reports nothing; the
// tool says what happened.
// Elsewhere than on Windows it is refused (ENotOnThisSystem) before the port
// is opened.
#pragma once

#include "cli/command.h"
#include "platform/exception.h"

#include <memory>

namespace zembrit::cli {

// A command that this system cannot run (exit status 2).
class ENotOnThisSystem : public Exception {
public:
    using Exception::Exception;
};

std::unique_ptr<Command> MakeEnableNtCommand();

} // namespace zembrit::cli
