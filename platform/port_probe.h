// Whether this process could reach a port through each backend, found out
// without reading or writing any port: for the port instructions, ask for
// permission on the three registers and give it straight back; for
// /dev/port, open the device and close it.
#pragma once

#include "platform/devport_port.h"

#include <cstdint>
#include <string>

namespace zembrit::platform {

// Empty when the process may use the port instructions on the three
// registers at `base`, else the reason (the errno text of ioperm, or why
// there is none).
std::string ProbeDirectAccess(std::uint16_t base);

// Empty when the process may open `path` (/dev/port) for reading and
// writing, else the reason.
std::string ProbeDevPortAccess(const std::string& path = kDevPortPath);

} // namespace zembrit::platform
