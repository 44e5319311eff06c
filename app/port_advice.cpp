/*
 * Turns the reason of a refused port into a way out and puts it behind the refusal's own message.
 * PortAccessText takes both message and reason from one exception, and PortAccessAdvice picks the
 * text by the reason. Where only the opening verb depends on the front end, Use and Emulated
 * supply it.
 */
#include "app/port_advice.h"

#include "platform/backends/inpout_port.h"

namespace zembrit::app {

namespace {
// "use `option`" in the tool's words, or the window's.
std::string Use(FrontEnd frontEnd, const char* option) {
    // `option` comes without backticks: "--port emulated" becomes "use `--port emulated`" for the
    // tool and "start the program with `--port emulated`" for the window.
    return (frontEnd == FrontEnd::Tool ? "use `" : "start the program with `") +
           std::string(option) + "`";
}

std::string Emulated(FrontEnd frontEnd) {
    return Use(frontEnd, "--port emulated");
}

// Where no port driver may load at all.
constexpr char kBridge[] =
    "the Zembrit bridge (--port bridge --device), a USB board that needs no port driver";
} // namespace

std::string PortAccessAdvice(PortRefusal reason, FrontEnd frontEnd) {
    switch (reason) {
    case PortRefusal::NotPermitted:
        return "; run as root, give the program the capability with `setcap cap_sys_rawio+ep`, "
               "or " +
               Emulated(frontEnd);
    case PortRefusal::NoKernelSupport:
        return "; this kernel was built without I/O-port access, which no privilege gives: try "
               "`--port devport` or another kernel, or " +
               Emulated(frontEnd);
    case PortRefusal::NoDevice:
        return "; this system has no such device: try `--port direct`, or " + Emulated(frontEnd);
    case PortRefusal::NoPortInstructions:
        return "; try `--port devport`, or " + Emulated(frontEnd);
    case PortRefusal::WindowsDriver:
        // The front ends differ here in more than the verb that Use supplies: the tool opens the
        // device with an option in the same run, the window on one of its pages.
        return frontEnd == FrontEnd::Tool
                   ? "; install the port-access driver GIVEIO.SYS and open its device in the same "
                     "run with `--enable-nt`, or use `--port emulated`"
                   : "; install the port-access driver GIVEIO.SYS and open its device on the "
                     "Windows NT page first, or start the program with `--port emulated`";
    case PortRefusal::NoIoPermissionDriver:
        return "; " + Use(frontEnd, "--port inpout") + " (InpOut's driver), use " +
               std::string(kBridge) + ", or " + Emulated(frontEnd);
    case PortRefusal::InpOutMissing:
        return "; install InpOut: put its " + std::string(platform::kInpOutDll) +
               " next to the program (or in the system folder) and run InpOut's installer as "
               "administrator once, or " +
               Emulated(frontEnd);
    case PortRefusal::InpOutDriverClosed:
        return "; run InpOut's installer as administrator once, which installs its driver for "
               "every later run (allow it in an anti-virus product that blocks it), use " +
               std::string(kBridge) + ", or " + Emulated(frontEnd);
    case PortRefusal::InpOutDriverKeptOut:
        return "; changing that is at your own risk, as Windows keeps such drivers out to "
               "guard the whole system; otherwise use " +
               std::string(kBridge) + ", or " + Emulated(frontEnd);
    // With no default label, a compiler that checks enum switches can report a new reason that has
    // no case yet.
    case PortRefusal::Other:
        break;
    }
    // Even the "; " is left out, so PortAccessText returns the message unchanged.
    return "";
}

std::string PortAccessText(const EPortAccess& error, FrontEnd frontEnd) {
    return error.Message() + PortAccessAdvice(error.Reason(), frontEnd);
}

} // namespace zembrit::app
