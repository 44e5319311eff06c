// zembrit-cli ping: the link's synchronising exchange alone (Create, Reset,
// release), the quickest way to know whether the cable is in and the remote
// unit's handler runs. Prints "remote unit answered in N ms"; a silent unit
// ends with the link's time-out message.
#pragma once

#include "cli/command.h"

#include <memory>

namespace zembrit::cli {

std::unique_ptr<Command> MakePingCommand();

} // namespace zembrit::cli
