// The start-up choice of the port, shared by the window and the command-line
// tool: which backend reaches the port and at which base.
//
//   emulated  an emulated remote unit, no hardware
//   direct    the processor's port instructions (the default, as the window)
//   devport   Linux's /dev/port
//   inpout    the InpOut32/InpOutx64 DLL and its driver (Windows only)
//   bridge    a Zembrit bridge on the serial device of --device
//
// The backend takes its permission when it is opened, once, at start-up; a
// refusal shows as EPortAccess on the first access, so commands that touch
// no port still work. With the port the start-up opens, by the same backend,
// the port's ECR where a place for it is known (platform/ports/extended_control.h),
// and keeps with the machine what it found around the port
// (platform::PortSite); --mode (app/port_mode.h) sets the ECR's mode.
// The bridge opens its serial line at start-up and asks the board whether it
// is one: a device that is not refuses the start-up with EPortAccess
// (platform::EBridge).
#pragma once

#include "app/port_mode.h"
#include "emulator/emulated_port.h"
#include "emulator/remote_unit.h"
#include "platform/exception.h"
#include "platform/machine.h"
#include "platform/ports/trace_port.h"
#include "remote/talk64.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace zembrit::app {

enum class PortKind { Emulated, Direct, DevPort, InpOut, Bridge };

struct PortOptions {
    PortKind kind = PortKind::Direct;
    std::uint16_t base = DefaultPortBase;
    // --trace FILE: every port access and step into FILE; empty: no trace.
    std::string trace{};
    // --device: the bridge's serial device (/dev/ttyUSB0, COM3); only with
    // the bridge, which needs it.
    std::string device{};
    // --mode: the port's mode for the run.
    ModeChoice mode = ModeChoice::Keep;
};

// Where the start-up learns what lies around the port.
struct SiteSources {
    // The /proc to read the ports and their holders from; nullopt: /proc for
    // a port on hardware, none for the emulated unit.
    std::optional<std::filesystem::path> proc;
    // The emulated port's ECR.
    emulator::EmulatedPortSite emulated;
};

// A start-up option with a value it cannot take.
class EOptionError : public Exception {
public:
    using Exception::Exception;
};

// "emulated", "direct", "devport", "bridge" or, on Windows, "inpout"; anything else
// raises EOptionError ("inpout" elsewhere with a message that says so).
PortKind ParsePortKind(std::string_view text);
std::string_view PortKindName(PortKind kind);

// A base by the number rule (with "0x" too). EConvertError for a text that is
// not a number; EOptionError for a value above platform::kHighestPortBase
// (0xFFFD), where the three registers would not fit.
std::uint16_t ParsePortBase(std::string_view text);

// Raises EOptionError when the options do not go together: the bridge
// without --device, or --device with another kind.
void CheckPortOptions(const PortOptions& options);

struct OpenedPort {
    std::unique_ptr<platform::Port> port;
    // The far end when the kind is emulated, else null.
    std::shared_ptr<emulator::RemoteUnit> unit;
    platform::PortSite site;
};

// Opens the chosen backend for the registers at options.base (options that
// do not go together raise EOptionError, as CheckPortOptions), and for the
// port's ECR where LocateEcr finds a place among the ports of `sources`.
OpenedPort OpenPort(const PortOptions& options, const SiteSources& sources = {});

struct OpenedMachine {
    std::unique_ptr<platform::Machine> machine;
    // The far end when the kind is emulated, else null.
    std::shared_ptr<emulator::RemoteUnit> unit;
};

// The one place where the machine is put together: the chosen backend at
// options.base and its site, with `pause` and `opener` (empty: the
// system's).
OpenedMachine OpenMachine(const PortOptions& options, platform::PauseHandler pause = {},
                          platform::DeviceOpener opener = {}, const SiteSources& sources = {});

// Starts the trace that options.trace asks for on `machine`: the port is
// wrapped in a platform::TracePort, which also observes the exchanges and is
// written out on SIGINT and SIGTERM. Returns it (the machine owns it), or
// null when no trace was asked for. Call it after the privileges are
// dropped, so the file is opened as the user, and before the first link is
// made. Raises platform::ETraceFile when the file cannot be opened.
platform::TracePort* StartTrace(platform::Machine& machine, const PortOptions& options);

// Registers --port, --base, --device, --trace and --mode on `app`; their values land in
// `options` while the app parses. A bad value raises EConvertError or
// EOptionError out of the app's parse.
void AddPortOptions(CLI::App& app, PortOptions& options);

} // namespace zembrit::app
