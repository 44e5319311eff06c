#include "commands/enable_nt_port_access.h"

#include "remote/remote64.h"

namespace zembrit::commands {

void EnableNtPortAccess() {
    TRemote64::Create()->EnableNTPortAccess();
}

} // namespace zembrit::commands
