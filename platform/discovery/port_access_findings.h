// What the facts of platform/discovery/windows_port_access.h mean for a refused port:
// the text that follows the refusal's own facts, and the kind of refusal,
// by which the front ends pick the way out (app/port_advice.h). Pure: the
// same on every system, for any facts given.
#pragma once

#include "platform/discovery/windows_port_access.h"
#include "platform/exception.h"

#include <string>

namespace zembrit::platform {

// Where Windows switches Memory Integrity and the vulnerable-driver
// blocklist.
inline constexpr char kCoreIsolationPage[] = "Windows Security > Device security > Core isolation";

struct Findings {
    // "; the registry shows ...", to follow the refusal's facts; "" when
    // there is nothing to add.
    std::string text;
    // What the registry shows against the driver in a few words, for a
    // column of a table ("Memory Integrity on"); "" when it shows nothing
    // against it.
    std::string brief;
    PortRefusal refusal = PortRefusal::Other;
};

// For InpOut's DLL whose driver is not open: which of Memory Integrity on,
// the blocklist on, InpOut's service missing or disabled the registry
// shows, and what was not readable. The refusal is InpOutDriverKeptOut when
// Memory Integrity, the blocklist or a disabled service keeps the driver
// out, else InpOutDriverClosed (the driver is to be installed).
Findings InpOutDriverFindings(const WindowsPortAccess& access);

// For a refused port instruction (--port direct): on 64-bit Windows, that
// GIVEIO cannot work there; on 32-bit Windows with Memory Integrity on, that
// no I/O-permission driver works under it. The refusal is
// NoIoPermissionDriver then, else WindowsDriver (GIVEIO is to be opened)
// with no text.
Findings PortInstructionFindings(const WindowsPortAccess& access);

} // namespace zembrit::platform
