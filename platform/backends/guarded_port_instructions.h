// The x86 port instructions on Windows, with a refusal reported instead of
// the end of the process.
//
// Windows NT lets a process run IN and OUT only after a port-access driver
// has opened the process's I/O permission map (EnableNTPortAccess opens
// GIVEIO's device for that). Without it the instruction raises a
// privileged-instruction exception, which ends the process. These calls
// raise EPortAccess instead, naming the ports at `base`, and the process
// goes on: PortRefusal::WindowsDriver, or NoIoPermissionDriver with the
// reason where no such driver can work (64-bit Windows, Memory Integrity:
// platform/discovery/port_access_findings.h). The check is made at every access, as the driver may
// be opened after the port was chosen.
//
// Windows on x86 only. A privileged instruction anywhere else still ends the
// process as before.
#pragma once

#include <cstdint>
#include <string>

namespace zembrit::platform {

std::uint8_t GuardedInByte(std::uint16_t address, std::uint16_t base);
void GuardedOutByte(std::uint16_t address, std::uint8_t value, std::uint16_t base);

// The message of a refused instruction for the ports at `base`.
std::string PrivilegedInstructionText(std::uint16_t base);

} // namespace zembrit::platform
