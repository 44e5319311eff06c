// The ports command: the parallel ports that the system knows, and whether
// this process could use each through each backend of the system. No port
// is read or written.
//
// Output: a header line, then one line per port, in columns separated by at
// least two blanks. On Linux:
//
//   base    end     name      direct                   devport
//   0x378   0x37A   parport0  usable                   usable
//   0xD010  0xD017  parport1  Operation not permitted  Permission denied
//
// On Windows the ports of the Ports device class (name: their LPT name), and
// the backends direct (the port instructions, which need GIVEIO opened by
// --enable-nt), giveio (whether its device opens) and inpout:
//
//   base    end     name  direct                                   giveio  inpout
//   0x378   0x37A   LPT1  needs the GIVEIO.SYS driver (--enable-nt)  usable  usable
//
// base and end in hex; for each backend "usable" or the reason it is not.
// On Linux, after the table, one line for each driver that holds a port or
// may take one, and CUPS, with what to do (platform/discovery/port_holders.h).
//
// Then, after an empty line, the bridges (platform/bridge/bridge_probe.h): each
// serial device that answered as a Zembrit bridge, with the protocol its
// firmware speaks, and each one that could not be opened, with the reason:
//
//   bridge        firmware
//   /dev/ttyUSB0  Zembrit bridge, protocol 1
//   /dev/ttyACM0  Cannot open the serial line /dev/ttyACM0: Permission denied (...)
//
// A device that answers as no bridge is not listed; no table when there is
// no row. The serial devices are asked (within a bridge's opening time);
// no parallel port is read or written.
#pragma once

#include "platform/bridge/bridge_probe.h"
#include "platform/discovery/parallel_ports.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace zembrit::cli {

struct PortSources {
    // The /proc to read (a stand-in folder in tests).
    std::filesystem::path proc = "/proc";
    // Empty when usable, else the reason: the probes of platform/discovery/port_probe.h
    // unless replaced. devport on Linux; giveio and inpout on Windows.
    std::function<std::string(std::uint16_t base)> direct;
    std::function<std::string()> devport;
    std::function<std::string()> giveio;
    std::function<std::string()> inpout;
    // The ports to list; empty: platform::ListParallelPorts(proc).
    std::function<std::vector<platform::ParallelPort>()> ports;
    // The bridges; empty: platform::ProbeBridges of platform::BridgeCandidates.
    std::function<std::vector<platform::BridgeProbe>()> bridges;
};

// Writes the list to `out`. Raises EPortAccess, and writes nothing, when no
// parallel port is known and no bridge answered.
void ListPorts(std::ostream& out, const PortSources& sources = {});

} // namespace zembrit::cli
