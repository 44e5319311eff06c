// The parallel ports that the system knows, for listing them (zembrit-cli
// ports) and for the bases a privileged program may be aimed at.
//
// On Linux two sources, both under /proc:
//   /proc/sys/dev/parport/NAME/base-addr  every user may read it; its first
//                                         number is the port's base, its
//                                         second the start of its second
//                                         range (0: none), both decimal
//   /proc/ioports                         entries named "parport..." give
//                                         the range of a port; it shows real
//                                         addresses to root only (others
//                                         read 0000-0000, which is skipped)
// A port known from both is listed once, with the name from the first and
// the range from the second. The first range of a name is its port (a
// second one of the same name is the port's upper block, e.g. its ECR).
// Without a range the end is the last of the three registers.
//
// On Windows the devices of the Ports device class (SetupAPI) whose
// "PortName" begins with "LPT" (on-board ports and those on PCI and PCIe
// cards alike), each with the I/O ranges the configuration manager has
// allocated to it (platform/discovery/io_resource.h). The first range where the
// three registers fit is the port; the next one is its upper block (the
// second range, where a card has its ECR).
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
    // The start of the port's second I/O range, its upper block (an on-board
    // port's base + 0x400, elsewhere on a card); 0 when none is listed.
    std::uint16_t upper = 0;
    friend bool operator==(const ParallelPort&, const ParallelPort&) = default;
};

// A device of Windows' Ports class as the system describes it: its
// "PortName" ("LPT1", "COM3") and the data of each of its allocated I/O
// resources, in the order the configuration manager gives them.
struct PortsClassDevice {
    std::string portName;
    std::vector<std::vector<std::uint8_t>> ioResources;
};

// The ports that the system knows, by base; bases where the three registers
// would not fit are left out. On Linux those listed under `proc` (a stand-in
// folder in tests); on Windows those of ReadPortsClass() (`proc` unused).
std::vector<ParallelPort> ListParallelPorts(const std::filesystem::path& proc = "/proc");

// The ports listed under `proc` as Linux lists them, on any system.
std::vector<ParallelPort> ParallelPortsInProc(const std::filesystem::path& proc);

// The parallel ports among `devices`, by base, a base listed once.
std::vector<ParallelPort> ParallelPortsOf(const std::vector<PortsClassDevice>& devices);

// Windows: the devices of the Ports class that are present. Elsewhere none.
std::vector<PortsClassDevice> ReadPortsClass();

} // namespace zembrit::platform
