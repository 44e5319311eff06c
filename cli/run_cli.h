// zembrit-cli: the remote unit's commands from the command line.
//
//   zembrit-cli [--port KIND] [--base N] print X Y TEXT
//   zembrit-cli [--port KIND] [--base N] print X Y --text-file FILE
//   zembrit-cli [--port KIND] [--base N] fill CHAR
//   zembrit-cli [--port KIND] [--base N] read ADDRESS LENGTH [--output FILE] [--format F]
//   zembrit-cli [--port KIND] [--base N] compare ADDRESS FILE
//   zembrit-cli [--port KIND] [--base N] watch ADDRESS LENGTH [--interval S] [--count N]
//   zembrit-cli [--port KIND] [--base N] ping
//   zembrit-cli [--port KIND] [--base N] lines
//   zembrit-cli enable-nt
//   zembrit-cli ports
//
// Numbers follow the rule of app/number_rule.h, with "0x" beside "$".
#pragma once

#include "app/exit_status.h"
#include "app/port_options.h"
#include "emulator/remote_unit.h"
#include "platform/files/output_file.h"

#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <string>

namespace zembrit::cli {

struct CliHooks {
    // Opens the machine of the chosen port, with the pause and the device
    // opener below; called after the command line is read and before the
    // command runs or opens a file. RunCli owns what it returns for the run.
    // zembrit-cli passes app::OpenPortAndDropPrivileges. Left empty, the
    // machine is opened with app::OpenMachine and the process keeps its
    // privileges (as tests need).
    std::function<app::OpenedMachine(const app::PortOptions&, platform::PauseHandler,
                                     platform::DeviceOpener)>
        openPort;
    // The pause of the command protocol and the opener of the port-access
    // device; empty: the system's.
    platform::PauseHandler pause;
    platform::DeviceOpener opener;
    // Called with the emulated unit (with --port emulated) once it is
    // installed and before the command runs.
    std::function<void(const std::shared_ptr<emulator::RemoteUnit>&)> onEmulatedUnit;
    // Called by the ports command, which opens no port, once it has tried
    // the backends and before it prints. zembrit-cli drops every privilege
    // here; left empty, nothing is dropped.
    std::function<void()> dropPrivileges;
    // How read --output makes the temporary file of a regular target: an
    // unnamed one where the file system has them (zembrit-cli), or always a
    // named one (tests of the fallback, as on a file system without them).
    platform::TemporaryFile temporary = platform::TemporaryFile::UnnamedWherePossible;
    // Standard input (print --text-file -); null: the process's own.
    std::istream* input = nullptr;
};

// The message of a fault of the program itself: "Internal error: WHAT (...)".
std::string InternalErrorText(const std::string& what);

// Runs one command line. Results go to `out`, messages to `err`; returns the
// exit status (app/exit_status.h). The machine of the chosen port is opened
// for the run only, handed to the command and, for the run, lent to the
// process as its chosen machine. A failed write to `out` ends the run with "write error: REASON"
// and kExitOutputFile. Messages that echo an argument show it with control characters escaped and
// cut to a sensible length. An exception that is not one of the system's own ends it with an
// internal error (kExitInternalError).
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           const CliHooks& hooks = {});

} // namespace zembrit::cli
