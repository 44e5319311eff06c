// zembrit-cli fill CHAR: the remote screen filled with commands::FillLength
// copies of the character with code CHAR (its low 8 bits).
#pragma once

#include "cli/command.h"

#include <memory>

namespace zembrit::cli {

std::unique_ptr<Command> MakeFillCommand();

} // namespace zembrit::cli
