// zembrit-cli print X Y TEXT: TEXT, sent unchanged, at column X, row Y of
// the remote screen (each the low 8 bits of its number).
#pragma once

#include "cli/command.h"

#include <memory>

namespace zembrit::cli {

std::unique_ptr<Command> MakePrintCommand();

} // namespace zembrit::cli
