/*
 * Turns the port options of the command line into an opened port and a machine around it.
 * AddPortOptions stores the parsed values in a PortOptions; OpenPort checks that they fit
 * together, opens the backend and looks for the ECR; OpenMachine moves the port and its site into
 * a Machine. StartTrace then wraps the port inside that machine, so it comes after OpenMachine.
 * With the emulated kind, one RemoteUnit is shared by the port, its ECR and the caller.
 */
#include "app/port_options.h"

#include "app/number_rule.h"
#include "emulator/emulated_port.h"
#include "platform/backends/devport_port.h"
#include "platform/backends/direct_port.h"
#include "platform/backends/inpout_port.h"
#include "platform/bridge/bridge_port.h"
#include "platform/ports/extended_control.h"
#include "platform/ports/port_failure_text.h"

#include <CLI/CLI.hpp>

#include <string>

namespace zembrit::app {

namespace {

// The kinds this system offers, as the messages and the help list them.
#ifdef _WIN32
constexpr char kDeviceExample[] = "COM3";
#else
constexpr char kDeviceExample[] = "/dev/ttyUSB0";
#endif

// Goes into the site's ecrPlace, which SetPortMode quotes in brackets when --mode asks for an ECR
// that is not there.
constexpr char kBridgeHasNoEcr[] = "a Zembrit bridge drives the lines itself";

std::string KindList() {
    return platform::kInpOutOnThisSystem ? "emulated, direct, devport, inpout or bridge"
                                         : "emulated, direct, devport or bridge";
}

} // namespace

PortKind ParsePortKind(std::string_view text) {
    for (PortKind kind : {PortKind::Emulated, PortKind::Direct, PortKind::DevPort, PortKind::InpOut,
                          PortKind::Bridge}) {
        if (text != PortKindName(kind)) {
            continue;
        }
        // The name is matched first, so "inpout" on another system gets a message of its own
        // instead of being called an unknown kind.
        if (kind == PortKind::InpOut && !platform::kInpOutOnThisSystem) {
            throw EOptionError("'inpout' is a port kind of Windows only (the InpOut32/InpOutx64 "
                               "DLLs); here: " +
                               KindList());
        }
        return kind;
    }
    throw EOptionError("'" + std::string(text) + "' is not a port kind (" + KindList() + ")");
}

std::string_view PortKindName(PortKind kind) {
    switch (kind) {
    case PortKind::Emulated:
        return "emulated";
    case PortKind::Direct:
        return "direct";
    case PortKind::DevPort:
        return "devport";
    case PortKind::InpOut:
        return "inpout";
    case PortKind::Bridge:
        return "bridge";
    }
    return "direct";
}

std::uint16_t ParsePortBase(std::string_view text) {
    const std::int32_t value = CommandLineStrToInt(text);
    constexpr auto highest = static_cast<std::int32_t>(platform::kHighestPortBase);
    // The test is made on the full 32-bit value, before it is narrowed. "0x10378" (66424) is
    // refused here; cut to 16 bits it would pass as 0x378. "$FFFFFFFF" reads as -1 and fails the
    // lower bound.
    if (value < 0 || value > highest) {
        throw EOptionError("'" + std::string(text) + "' is not a port base (0 to " +
                           std::to_string(highest) + ", " + platform::PortText(highest) +
                           ", so that the three registers fit)");
    }
    return static_cast<std::uint16_t>(value);
}

namespace {

// The backend of `kind` for `registers` at `base` (not the emulated one).
std::unique_ptr<platform::Port> OpenBackend(PortKind kind, std::uint16_t base, unsigned registers) {
    switch (kind) {
    case PortKind::DevPort:
        return std::make_unique<platform::DevPortPort>(base, platform::kDevPortPath, registers);
    case PortKind::InpOut:
        return std::make_unique<platform::InpOutPort>(base, registers);
    // OpenPort handles Emulated and Bridge itself and does not pass them here, so in practice this
    // path serves Direct.
    case PortKind::Emulated:
    case PortKind::Direct:
    case PortKind::Bridge:
        break;
    }
    return std::make_unique<platform::DirectPort>(base, registers);
}

} // namespace

void CheckPortOptions(const PortOptions& options) {
    if (options.kind == PortKind::Bridge && options.device.empty()) {
        throw EOptionError("--port bridge needs --device, the bridge's serial device (" +
                           std::string(kDeviceExample) + "; zembrit-cli ports lists the bridges)");
    }
    if (options.kind != PortKind::Bridge && !options.device.empty()) {
        throw EOptionError("--device names the serial device of a bridge; it goes with --port "
                           "bridge");
    }
}

OpenedPort OpenPort(const PortOptions& options, const SiteSources& sources) {
    // Checked before anything is opened, so options that contradict each other touch no device.
    CheckPortOptions(options);
    OpenedPort opened;
    platform::PortSite& site = opened.site;
    if (options.kind == PortKind::Emulated) {
        // Shared ownership lets the port, the ECR made further down and the caller all work on the
        // same remote unit.
        opened.unit = std::make_shared<emulator::RemoteUnit>();
        opened.port = std::make_unique<emulator::EmulatedPort>(opened.unit, options.base);
        // The emulated port is listed like a real one only when a second range is configured, and
        // LocateEcr below searches that list. The first range covers the three registers: base
        // 0x378 gives 0x378 to 0x37A. The highest base that ParsePortBase accepts, 0xFFFD, ends at
        // 0xFFFF and does not wrap.
        if (const auto second = sources.emulated.secondRange) {
            site.listed.push_back(
                {options.base, static_cast<std::uint16_t>(options.base + 2), "parport0", *second});
        }
        site.proc = sources.proc.value_or(std::filesystem::path());
    } else if (options.kind == PortKind::Bridge) {
        // The board drives the lines itself: no parallel port, and no ECR,
        // lies around it.
        opened.port = platform::OpenBridgePort(options.device, options.base);
        site.proc = sources.proc.value_or(std::filesystem::path());
        site.ecrPlace = kBridgeHasNoEcr;
        // Leaves before LocateEcr, so site.ecr stays null and SetPortMode refuses spp and ps2 with
        // the reason stored above.
        return opened;
    } else {
        opened.port = OpenBackend(options.kind, options.base, platform::kPortRegisters);
        site.proc = sources.proc.value_or("/proc");
        site.listed = platform::ListParallelPorts(site.proc);
    }
    const auto location = platform::LocateEcr(options.base, site.listed);
    // Stored whether or not an address was found: without one, this text is the explanation a user
    // of --mode gets.
    site.ecrPlace = location.place;
    if (location.address) {
        // A unit exists only for the emulated kind, so its ECR acts on the same far end as its
        // port.
        if (opened.unit) {
            site.ecr = std::make_unique<emulator::EmulatedUpperPort>(opened.unit, *location.address,
                                                                     sources.emulated.ecr);
        } else {
            // The ECR is reached by the same backend as the port, but through a second port object
            // that covers a single register.
            site.ecr = OpenBackend(options.kind, *location.address, 1);
        }
    }
    return opened;
}

OpenedMachine OpenMachine(const PortOptions& options, platform::PauseHandler pause,
                          platform::DeviceOpener opener, const SiteSources& sources) {
    auto opened = OpenPort(options, sources);
    auto machine = std::make_unique<platform::Machine>(std::move(opened.port), std::move(pause),
                                                       std::move(opener));
    // SetPortMode reads the ECR from machine.Site(), so the site has to be in place before a mode
    // is set.
    machine->SetSite(std::move(opened.site));
    return {std::move(machine), std::move(opened.unit)};
}

platform::TracePort* StartTrace(platform::Machine& machine, const PortOptions& options) {
    if (options.trace.empty()) {
        return nullptr;
    }
    // Opened before the port is wrapped: if this raises, the machine still has its plain port.
    std::FILE* file = platform::TracePort::OpenFile(options.trace);
    platform::TracePort* trace = nullptr;
    machine.Decorate([&](std::unique_ptr<platform::Port> port) {
        auto made = std::make_unique<platform::TracePort>(std::move(port), file, options.trace);
        // The raw pointer is taken before ownership leaves the lambda. Decorate has to run the
        // lambda before it returns, because `trace` is dereferenced right after it.
        trace = made.get();
        return made;
    });
    machine.Observe(*trace);
    trace->FlushOnSignals();
    return trace;
}

void AddPortOptions(CLI::App& app, PortOptions& options) {
    // The callbacks keep a reference to `options`, so it must live until the parse is over. The
    // defaults in the help are taken from it now, so a caller that wants other defaults sets them
    // before this call.
    app.add_option_function<std::string>(
           "--port", [&options](const std::string& text) { options.kind = ParsePortKind(text); },
           std::string("How to reach the port: emulated (an emulated remote unit, no hardware), "
                       "direct (the processor's port instructions), devport (Linux /dev/port)") +
               (platform::kInpOutOnThisSystem
                    ? ", inpout (" + std::string(platform::kInpOutDll) + " and its driver)"
                    : "") +
               ", bridge (a Zembrit bridge on the serial device of --device)")
        ->type_name("KIND")
        ->default_str(std::string(PortKindName(options.kind)));
    app.add_option_function<std::string>(
           "--base", [&options](const std::string& text) { options.base = ParsePortBase(text); },
           "I/O address of the port's data register; status and control follow it")
        ->type_name("N")
        ->default_str(std::to_string(options.base));
    app.add_option_function<std::string>(
           "--mode",
           [&options](const std::string& text) {
               // The choice is tested before it is stored, so a bad word leaves options.mode as it
               // was.
               const auto choice = ModeChoiceOf(text);
               if (!choice) {
                   throw EOptionError("'" + text + "' is not a port mode (keep, spp or ps2)");
               }
               options.mode = *choice;
           },
           "The mode of the port's ECR for the run: keep (leave it), spp (standard, where the "
           "link's control lines read their pins) or ps2; the old mode is put back at the end")
        ->type_name("MODE")
        ->default_str(std::string(ModeChoiceName(options.mode)));
    // Stored without a check, since --port may come later on the command line. CheckPortOptions
    // compares the two once both are known.
    app.add_option("--device", options.device,
                   std::string("The bridge's serial device, with --port bridge (") +
                       kDeviceExample + ")")
        ->type_name("DEVICE");
    app.add_option("--trace", options.trace,
                   "Write every port access (R or W, port, value in hex; identical reads folded "
                   "with xN) and, before each step of an exchange, a line '# step' to FILE")
        ->type_name("FILE");
}

} // namespace zembrit::app
