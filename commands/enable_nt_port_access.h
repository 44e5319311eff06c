// The Windows NT command: open the port-access device for this process.
#pragma once

namespace zembrit::commands {

// Create, EnableNTPortAccess, release. Touches no port and reports nothing.
void EnableNtPortAccess();

} // namespace zembrit::commands
