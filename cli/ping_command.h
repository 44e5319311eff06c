// zembrit-cli ping: the link's synchronising exchange alone (Create, Reset,
// release), the quickest way to know whether the cable is in and the remote
// unit's handler runs. Prints "remote unit answered in N ms"; a silent unit
// ends with the link's time-out message.
#pragma once

#include <ostream>

namespace CLI {
class App;
}

namespace zembrit::cli {

inline constexpr char kPingCommand[] = "ping";

void AddPingCommand(CLI::App& app);

// Runs the exchange on the chosen machine and prints how long it took.
void Ping(std::ostream& out);

} // namespace zembrit::cli
