// The program's start-up on Win32: the port chosen by --port and --base and
// the trace of --trace (shared with the command-line tool and the Qt
// window), the window Form1, and the message loop until the window closes.
// Nothing is saved.
#pragma once

#include "app/port_options.h"

#include <functional>
#include <string>

namespace zembrit::win32 {

// "Win Zembrit", with a note when the remote unit is emulated.
std::string WindowCaption(app::PortKind kind);

// Runs the program; returns its exit code: 0 when the window closes, or
// before the window opens one of app/exit_status.h (kExitUsage for a bad
// command line, kExitPortAccess for a refused base, kExitOutputFile for a
// trace file that cannot be opened, kExitInternalError for a fault of the
// program), with the message in a message box: the program has no console to
// write to.
int RunWindow(int argc, char** argv);

// Runs `body`, the program's start-up and message loop, and returns its exit
// code. An exception that leaves it ends the program as
// app/startup_failure.h says, with "zembrit: " and its line in a message box:
// a fault of the program with kExitInternalError.
int RunStartup(const std::function<int()>& body);

} // namespace zembrit::win32
