// zembrit-cli read ADDRESS LENGTH [--output FILE | --grid | --text] [--format F]
//
// Reads LENGTH bytes of the remote unit's memory from ADDRESS on and prints
// them as a hex dump, or in the format --format names; with --output, writes
// them to FILE (whole or not at all) in the format of its extension or of
// --format; with --grid or --text, prints what the window's grids or text
// page show.
#pragma once

#include "cli/command.h"

#include <memory>

namespace zembrit::cli {

std::unique_ptr<Command> MakeReadCommand();

} // namespace zembrit::cli
