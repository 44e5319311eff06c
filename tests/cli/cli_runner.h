// Runs zembrit-cli in-process, through RunCli, and keeps what it printed, its
// exit status and the emulated unit it ran against.
#pragma once

#include "cli/run_cli.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zembrit::test {

// The port kinds that a message about a wrong one lists on this system.
#ifdef _WIN32
inline const std::string kPortKinds = "(emulated, direct, devport or inpout)";
#else
inline const std::string kPortKinds = "(emulated, direct or devport)";
#endif

struct CliOutcome {
    int status = 0;
    std::string out;
    std::string err;
    // The emulated unit of the run, or null when no port was opened.
    std::shared_ptr<emulator::RemoteUnit> unit;
};

// Runs zembrit-cli with `args` (without the program name). `setUp` sees the
// emulated unit before the command runs; `hooks` are handed on (their
// openPort empty: installed for the run, nothing dropped; their pause empty:
// pauses that do not sleep).
CliOutcome RunTool(std::vector<std::string> args,
                   std::function<void(emulator::RemoteUnit&)> setUp = {}, cli::CliHooks hooks = {});

} // namespace zembrit::test
