// Whether this process could reach a port through each backend, found out
// without reading or writing any port: for the port instructions, ask for
// permission on the three registers and give it straight back; for
// /dev/port, open the device and close it; for a Windows device or InpOut's
// DLL, open it and let it go again.
#pragma once

#include "platform/backends/devport_port.h"

#include <cstdint>
#include <string>

namespace zembrit::platform {

// Empty when the process may use the port instructions on the three
// registers at `base`, else the reason (the errno text of ioperm, or why
// there is none; on Windows the GIVEIO driver needed, or why none can work:
// platform/discovery/port_access_findings.h).
std::string ProbeDirectAccess(std::uint16_t base);

// Empty when the process may open `path` (/dev/port) for reading and
// writing, else the reason.
std::string ProbeDevPortAccess(const std::string& path = kDevPortPath);

// Empty when the process may open the Windows device `path` ("\\.\giveio")
// for reading, else the reason (the system's words). Elsewhere than on
// Windows: "only on Windows".
std::string ProbeDeviceAccess(const std::string& path);

// Empty when InpOut's DLL loads with its three functions and its driver is
// open, else the reason in a few words ("no inpoutx64.dll"). Elsewhere than
// on Windows: "only on Windows".
std::string ProbeInpOutAccess();

} // namespace zembrit::platform
