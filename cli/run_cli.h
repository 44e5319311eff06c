// zembrit-cli: the remote unit's commands from the command line.
//
//   zembrit-cli [--port KIND] [--base N] print X Y TEXT
//   zembrit-cli [--port KIND] [--base N] fill CHAR
//   zembrit-cli [--port KIND] [--base N] read ADDRESS LENGTH [--output FILE]
//   zembrit-cli enable-nt
//
// Numbers follow the rule of app/number_rule.h, with "0x" beside "$".
#pragma once

#include "app/port_options.h"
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
inline constexpr int kExitPrivileges = 5;     // privileges could not be dropped

struct CliHooks {
    // Opens the chosen port and chooses it, with the pause and the device
    // opener below, as the machine of the rest of the process; called after
    // the command line is read and before the command runs or opens a file.
    // Returns the emulated unit, if any. zembrit-cli passes
    // app::OpenPortAndDropPrivileges. Left empty, the machine is installed
    // for the run only and the process keeps its privileges (as tests need).
    std::function<std::shared_ptr<emulator::RemoteUnit>(
        const app::PortOptions&, platform::PauseHandler, platform::DeviceOpener)>
        openPort;
    // The pause of the command protocol and the opener of the port-access
    // device; empty: the system's.
    platform::PauseHandler pause;
    platform::DeviceOpener opener;
    // Called with the emulated unit (with --port emulated) once it is
    // installed and before the command runs.
    std::function<void(const std::shared_ptr<emulator::RemoteUnit>&)> onEmulatedUnit;
};

// Runs one command line. Results go to `out`, messages to `err`; returns the
// exit status. The chosen port is installed for the run only.
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           const CliHooks& hooks = {});

} // namespace zembrit::cli
