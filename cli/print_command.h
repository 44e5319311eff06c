// zembrit-cli print X Y TEXT: TEXT, sent unchanged, at column X, row Y of
// the remote screen (each the low 8 bits of its number). With
// --text-file FILE instead of TEXT, the text is FILE's bytes ("-": standard
// input), read as the user before any traffic; the same length rule holds,
// and a file that cannot be read ends with kExitUsage.
#pragma once

#include "cli/command.h"

#include <memory>

namespace zembrit::cli {

std::unique_ptr<Command> MakePrintCommand();

} // namespace zembrit::cli
