// zembrit-cli lines: the data, status and control registers, each read once
// and nothing written, in hex and bit by bit, with the lines the link uses,
// who drives each (the PC or the remote unit) and what it means; then the
// port's ECR, read once where a place for it is known, with its mode (or why
// there is none), and who else holds or may take the port.
#pragma once

#include "cli/command.h"
#include "platform/machine.h"
#include "platform/ports/port.h"

#include <memory>
#include <ostream>

namespace zembrit::cli {

std::unique_ptr<Command> MakeLinesCommand();

// Reads the three registers of `port` once each (data, status, control, in
// that order) and prints them, then, with a `site`, what lies around the
// port: its ECR (read once) and its holders; never writes.
void ShowLines(std::ostream& out, platform::Port& port, platform::PortSite* site = nullptr);

} // namespace zembrit::cli
