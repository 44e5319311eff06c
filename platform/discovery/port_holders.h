// Who else holds a parallel port, or may take it while an exchange runs, as
// Linux tells every user:
//
//   PROC/sys/dev/parport/NAME/devices/active  the driver that has claimed the
//                                             port ("none": no one); "lp",
//                                             or "ppdev" for a program that
//                                             has /dev/parportN open
//   PROC/modules                              lp loaded: it may claim a port
//                                             to print at any time
//   PROC/PID/comm                             a process "cupsd": CUPS may
//                                             probe /dev/lp0
//
// Each with what the user can do. On Windows nothing: a program that has
// opened the port through InpOut cannot be seen from another.
#pragma once

#include "platform/discovery/parallel_ports.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zembrit::platform {

struct PortHolder {
    // Short, for a list of causes: "lp holds parport0".
    std::string cause;
    // The whole note, with what to do.
    std::string note;
};

// The holders of `port` (its name picks the folder under PROC/sys/dev/parport)
// and the drivers that may take it; `port` null: only the latter. Reads
// under `proc` (a stand-in folder in tests); nothing it cannot read counts.
std::vector<PortHolder> FindPortHolders(const ParallelPort* port,
                                        const std::filesystem::path& proc = "/proc");

} // namespace zembrit::platform
