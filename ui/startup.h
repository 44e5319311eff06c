// The program's start-up: the port chosen by --port and --base (shared with
// the command-line tool), the application titled "Zembrit", the window Form1,
// and the message loop until the window closes. Nothing is saved.
#pragma once

#include "app/port_options.h"

#include <QString>

#include <functional>

namespace zembrit::ui {

// "Win Zembrit", with a note when the remote unit is emulated.
QString WindowCaption(app::PortKind kind);

// Runs the program; returns its exit code: the message loop's, or before the
// window opens one of app/exit_status.h (kExitUsage for a bad command line,
// kExitPortAccess for a refused base, kExitPrivileges, kExitOutputFile for a
// trace that cannot be opened, kExitInternalError for a fault of the
// program), with a message on standard error, as RunStartup says.
int RunWindow(int argc, char** argv);

// Runs `body`, the program's start-up and message loop, and returns its exit
// code. An exception that leaves it ends the program as
// app/startup_failure.h says, with "zembrit: " and its line on standard
// error: a fault of the program with kExitInternalError.
int RunStartup(const std::function<int()>& body);

} // namespace zembrit::ui
