// What a command of the tool runs once its command line is read: it decides
// its own exit status, prints results to `out` and reports to `err`. Most run
// on the machine that the tool opened for the run and hands them; a few open
// no port at all and run alone.
#pragma once

#include "platform/machine.h"

#include <functional>
#include <ostream>
#include <variant>

namespace zembrit::cli {

// Runs on `machine`, the one the tool opened; every exchange goes through it.
using StatusCommand =
    std::function<int(platform::Machine& machine, std::ostream& out, std::ostream& err)>;

// Runs with no port opened (and so no machine).
using PortlessCommand = std::function<int(std::ostream& out, std::ostream& err)>;

// What a command prepares: which of the two it is decides whether the tool
// opens the port.
using PreparedRun = std::variant<StatusCommand, PortlessCommand>;

} // namespace zembrit::cli
