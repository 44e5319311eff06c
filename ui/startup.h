// The program's start-up: the port chosen by --port and --base (shared with
// the command-line tool), the application titled "Zembrit", the window Form1,
// and the message loop until the window closes. Nothing is saved.
#pragma once

#include "app/port_options.h"

#include <QString>

namespace zembrit::ui {

// "Win Zembrit", with a note when the remote unit is emulated.
QString WindowCaption(app::PortKind kind);

// Runs the program; returns its exit code.
int RunWindow(int argc, char** argv);

} // namespace zembrit::ui
