// zembrit-cli lines: the data, status and control registers, each read once
// and nothing written, in hex and bit by bit, with the lines the link uses,
// who drives each (the PC or the remote unit) and what it means.
#pragma once

#include "cli/command.h"
#include "platform/port.h"

#include <memory>
#include <ostream>

namespace zembrit::cli {

std::unique_ptr<Command> MakeLinesCommand();

// Reads the three registers of `port` once each (data, status, control, in
// that order) and prints them; never writes.
void ShowLines(std::ostream& out, platform::Port& port);

} // namespace zembrit::cli
