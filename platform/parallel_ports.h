// The parallel ports that the system knows, for listing them (zembrit-cli
// ports) and for the bases a privileged program may be aimed at.
//
// On Linux two sources, both under /proc:
//   /proc/sys/dev/parport/NAME/base-addr  every user may read it; its first
//                                         number is the port's base (decimal)
//   /proc/ioports                         entries named "parport..." give
//                                         the range of a port; it shows real
//                                         addresses to root only (others
//                                         read 0000-0000, which is skipped)
// A port known from both is listed once, with the name from the first and
// the range from the second. The first range of a name is its port (a
// second one of the same name is the port's upper block, e.g. its ECR).
// Without a range the end is the last of the three registers.
//
// Windows does not say which parallel ports exist: nothing is listed there.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zembrit::platform {

// The standard bases of a PC's parallel ports (LPT1, LPT2, and the one on
// old monochrome display cards).
inline constexpr std::array<std::uint16_t, 3> kStandardPortBases = {0x378, 0x278, 0x3BC};

struct ParallelPort {
    std::uint16_t base = 0;
    std::uint16_t end = 0; // the last I/O address of the port
    std::string name;      // "parport0"
    friend bool operator==(const ParallelPort&, const ParallelPort&) = default;
};

// The ports that the kernel lists under `proc` (a stand-in folder in tests),
// by base. Bases where the three registers would not fit are left out.
std::vector<ParallelPort> ListParallelPorts(const std::filesystem::path& proc = "/proc");

} // namespace zembrit::platform
