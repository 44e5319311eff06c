/*
 * Opens NT port access through a temporary TRemote64, released when the statement ends.
 */
#include "commands/enable_nt_port_access.h"

#include "remote/remote64.h"

namespace zembrit::commands {

void EnableNtPortAccess(platform::Machine& machine) {
    TRemote64(machine).EnableNTPortAccess();
}

} // namespace zembrit::commands
