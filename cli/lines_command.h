// zembrit-cli lines: the data, status and control registers, each read once
// and nothing written, in hex and bit by bit, with the lines the link uses,
// who drives each (the PC or the remote unit) and what it means.
#pragma once

#include "platform/port.h"

#include <ostream>

namespace CLI {
class App;
}

namespace zembrit::cli {

inline constexpr char kLinesCommand[] = "lines";

void AddLinesCommand(CLI::App& app);

// Reads the three registers of `port` once each (data, status, control, in
// that order) and prints them; never writes.
void ShowLines(std::ostream& out, platform::Port& port);

} // namespace zembrit::cli
