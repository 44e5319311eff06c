// The ports command: the parallel ports that the system knows, and whether
// this process could use each through the direct and devport backends. No
// port is read or written.
//
// Output: a header line, then one line per port, in columns separated by at
// least two blanks:
//
//   base    end     name      direct                   devport
//   0x378   0x37A   parport0  usable                   usable
//   0xD010  0xD017  parport1  Operation not permitted  Permission denied
//
// base and end in hex; for each backend "usable" or the reason it is not.
// On Windows the three standard bases are listed as candidates (name
// "standard"), with a note on standard error that Windows does not tell
// which exist.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace zembrit::cli {

struct PortSources {
    // The /proc to read (a stand-in folder in tests).
    std::filesystem::path proc = "/proc";
    // Empty when usable, else the reason: platform::ProbeDirectAccess and
    // platform::ProbeDevPortAccess unless replaced.
    std::function<std::string(std::uint16_t base)> direct;
    std::function<std::string()> devport;
};

// Writes the list to `out` (a note to `note`). Raises EPortAccess, and writes
// nothing, when no port is known.
void ListPorts(std::ostream& out, std::ostream& note, const PortSources& sources = {});

} // namespace zembrit::cli
