// The Windows NT command: open the port-access device for this process.
#pragma once

#include "platform/machine.h"

namespace zembrit::commands {

// Create on `machine`, EnableNTPortAccess (through the machine's device
// opener), release. Touches no port and reports nothing.
void EnableNtPortAccess(platform::Machine& machine);

} // namespace zembrit::commands
