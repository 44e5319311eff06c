#include "app/port_options.h"

#include "app/number_rule.h"
#include "emulator/emulated_port.h"
#include "platform/devport_port.h"
#include "platform/direct_port.h"

#include <CLI/CLI.hpp>

#include <string>

namespace zembrit::app {

namespace {
constexpr std::int32_t kHighestBase = 0xFFFD;
}

PortKind ParsePortKind(std::string_view text) {
    for (PortKind kind : {PortKind::Emulated, PortKind::Direct, PortKind::DevPort}) {
        if (text == PortKindName(kind)) {
            return kind;
        }
    }
    throw EOptionError("'" + std::string(text) +
                       "' is not a port kind (emulated, direct or devport)");
}

std::string_view PortKindName(PortKind kind) {
    switch (kind) {
    case PortKind::Emulated:
        return "emulated";
    case PortKind::Direct:
        return "direct";
    case PortKind::DevPort:
        return "devport";
    }
    return "direct";
}

std::uint16_t ParsePortBase(std::string_view text) {
    const std::int32_t value = CommandLineStrToInt(text);
    if (value < 0 || value > kHighestBase) {
        throw EOptionError("'" + std::string(text) +
                           "' is not a port base (0 to 65533, 0xFFFD, so that the three "
                           "registers fit)");
    }
    return static_cast<std::uint16_t>(value);
}

OpenedPort OpenPort(const PortOptions& options) {
    switch (options.kind) {
    case PortKind::Emulated: {
        auto unit = std::make_shared<emulator::RemoteUnit>();
        return {std::make_unique<emulator::EmulatedPort>(unit, options.base), unit};
    }
    case PortKind::DevPort:
        return {std::make_unique<platform::DevPortPort>(options.base), nullptr};
    case PortKind::Direct:
        break;
    }
    return {std::make_unique<platform::DirectPort>(options.base), nullptr};
}

std::shared_ptr<emulator::RemoteUnit> InstallChosenPort(const PortOptions& options) {
    auto opened = OpenPort(options);
    platform::InstallPort(std::move(opened.port));
    platform::SetConfiguredPortBase(options.base);
    return opened.unit;
}

ScopedChosenPort::ScopedChosenPort(const PortOptions& options)
    : ScopedChosenPort(OpenPort(options), options.base) {}

ScopedChosenPort::ScopedChosenPort(OpenedPort opened, std::uint16_t base)
    : unit_(std::move(opened.unit)), scope_(std::move(opened.port)) {
    platform::SetConfiguredPortBase(base);
}

void AddPortOptions(CLI::App& app, PortOptions& options) {
    app.add_option_function<std::string>(
           "--port", [&options](const std::string& text) { options.kind = ParsePortKind(text); },
           "How to reach the port: emulated (an emulated remote unit, no hardware), direct "
           "(the processor's port instructions) or devport (Linux /dev/port)")
        ->type_name("KIND")
        ->default_str(std::string(PortKindName(options.kind)));
    app.add_option_function<std::string>(
           "--base", [&options](const std::string& text) { options.base = ParsePortBase(text); },
           "I/O address of the port's data register; status and control follow it")
        ->type_name("N")
        ->default_str(std::to_string(options.base));
}

} // namespace zembrit::app
