// The way out of a refused port, by the reason of the refusal, as each front
// end words it. The platform's messages state the facts (the ports, the
// means, the reason); the tool and the window add this behind them.
#pragma once

#include "platform/exception.h"

#include <string>

namespace zembrit::app {

enum class FrontEnd { Tool, Window };

// "; " and the advice for `reason`, or "" when there is none to give (an
// address outside the port, a failed transfer).
//   NotPermitted        root or the capability (setcap), or the emulated unit
//   NoKernelSupport     the kernel has no I/O-port access, root included:
//                       /dev/port or another kernel
//   NoDevice            another backend
//   NoPortInstructions  /dev/port
//   WindowsDriver       the GIVEIO driver, opened by this run (--enable-nt,
//                       the Windows NT page)
//   NoIoPermissionDriver  InpOut or the bridge
//   InpOutMissing       InpOut's DLL next to the program and its installer
//                       run as administrator once
//   InpOutDriverClosed  InpOut's installer run as administrator once, or the
//                       bridge
//   InpOutDriverKeptOut switching off what keeps it out at the user's own
//                       risk, or the bridge
// Only NotPermitted speaks of root.
std::string PortAccessAdvice(PortRefusal reason, FrontEnd frontEnd);

// The message of `error` with its advice.
std::string PortAccessText(const EPortAccess& error, FrontEnd frontEnd);

} // namespace zembrit::app
