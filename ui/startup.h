// The program's start-up: the port chosen by --port and --base (shared with
// the command-line tool), the application titled "Zembrit", the window Form1,
// and the message loop until the window closes. Nothing is saved.
#pragma once

#include "app/port_options.h"

#include <QString>

namespace zembrit::ui {

// "Win Zembrit", with a note when the remote unit is emulated.
QString WindowCaption(app::PortKind kind);

// Runs the program; returns its exit code: the message loop's, or before the
// window opens one of app/exit_status.h (kExitUsage for a bad command line,
// kExitPortAccess for a refused base, kExitPrivileges), with a message on
// standard error.
int RunWindow(int argc, char** argv);

} // namespace zembrit::ui
