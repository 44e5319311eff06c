// Installs the machine of app::OpenMachine as the process's chosen one for
// the lifetime of the guard: for tests of code that takes its machine from
// there (the nullary Create of TRemote64 and TTalk64). No start-up installs
// one.
#pragma once

#include "app/port_options.h"
#include "platform/machine.h"

#include <memory>
#include <utility>

namespace zembrit::test {

class ScopedChosenPort {
public:
    explicit ScopedChosenPort(const app::PortOptions& options, platform::PauseHandler pause = {},
                              platform::DeviceOpener opener = {})
        : ScopedChosenPort(app::OpenMachine(options, std::move(pause), std::move(opener))) {}
    // The emulated unit when the kind is emulated, else null.
    const std::shared_ptr<emulator::RemoteUnit>& Unit() const { return unit_; }
    platform::Machine& Machine() { return scope_.Get(); }

private:
    explicit ScopedChosenPort(app::OpenedMachine opened)
        : unit_(std::move(opened.unit)), scope_(std::move(opened.machine)) {}
    std::shared_ptr<emulator::RemoteUnit> unit_;
    platform::ScopedMachine scope_;
};

} // namespace zembrit::test
