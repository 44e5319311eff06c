// zembrit-cli ports: the parallel ports the system knows and whether this
// program could use each (cli/ports.h); opens no port, and drops every
// privilege once the backends are tried and before it prints.
#pragma once

#include "cli/command.h"

#include <memory>

namespace zembrit::cli {

std::unique_ptr<Command> MakePortsCommand();

} // namespace zembrit::cli
