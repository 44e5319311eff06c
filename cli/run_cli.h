// zembrit-cli: the remote unit's commands from the command line.
//
//   zembrit-cli [--port KIND] [--base N] print X Y TEXT
//   zembrit-cli [--port KIND] [--base N] fill CHAR
//   zembrit-cli [--port KIND] [--base N] read ADDRESS LENGTH [--output FILE]
//   zembrit-cli enable-nt
//
// Numbers follow the rule of app/number_rule.h, with "0x" beside "$".
#pragma once

#include "emulator/remote_unit.h"

#include <functional>
#include <memory>
#include <ostream>

namespace zembrit::cli {

// Exit statuses.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitExchangeFailed = 1; // a wait ran out, a wrong acknowledgement
inline constexpr int kExitUsage = 2;          // bad command line or number
inline constexpr int kExitPortAccess = 3;     // the port may not be used
inline constexpr int kExitOutputFile = 4;     // the output file could not be written

struct CliHooks {
    // Called with the emulated unit (with --port emulated) once it is
    // installed and before the command runs.
    std::function<void(const std::shared_ptr<emulator::RemoteUnit>&)> onEmulatedUnit;
};

// Runs one command line. Results go to `out`, messages to `err`; returns the
// exit status. The chosen port is installed for the run only.
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           const CliHooks& hooks = {});

} // namespace zembrit::cli
