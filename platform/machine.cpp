/*
 * Joins a port with the ways to pause and to open devices, and keeps the process-wide choice of
 * machine. Handlers given to the constructor replace the system's calls, and FanOut hands each
 * event to the observers in turn. ScopedMachine installs a machine for its lifetime, and
 * ChosenMachine returns the current one or throws.
 */
#include "platform/machine.h"

#include "platform/exception.h"

namespace zembrit::platform {

namespace {
// The one process-wide choice: the machine that the innermost ScopedMachine
// installed, or none.
Machine* g_chosen = nullptr;
} // namespace

Machine::Machine(std::unique_ptr<Port> port, PauseHandler pause, DeviceOpener opener)
    : port_(std::move(port)), pause_(std::move(pause)), opener_(std::move(opener)) {}

void Machine::Pause(std::uint32_t milliseconds) {
    if (pause_) {
        pause_(milliseconds);
    } else {
        SystemPause(milliseconds);
    }
}

void Machine::OpenDevice(const DeviceOpenRequest& request) {
    if (opener_) {
        opener_(request);
    } else {
        SystemOpenDevice(request);
    }
}

void Machine::Decorate(
    const std::function<std::unique_ptr<Port>(std::unique_ptr<Port>)>& decorate) {
    // decorate owns the old port from here on; port_ is null until it returns, and stays null if
    // it throws.
    port_ = decorate(std::move(port_));
}

void Machine::Observe(PortObserver& observer) {
    // Kept as a plain pointer, so the observer must stay alive until Unobserve, which removes
    // every entry for it.
    observers_.push_back(&observer);
}

void Machine::Unobserve(PortObserver& observer) {
    std::erase(observers_, &observer);
}

void Machine::FanOut::OnStep(const Step& step) {
    for (auto* observer : observers_) {
        observer->OnStep(step);
    }
}

void Machine::FanOut::OnWaitTimeout(const WaitTimeout& timeout) {
    for (auto* observer : observers_) {
        observer->OnWaitTimeout(timeout);
    }
}

void Machine::FanOut::OnExchangeEnd() {
    for (auto* observer : observers_) {
        observer->OnExchangeEnd();
    }
}

Machine& ChosenMachine() {
    if (g_chosen == nullptr) {
        throw Exception("No port has been selected");
    }
    return *g_chosen;
}

ScopedMachine::ScopedMachine(Machine& machine) : installed_(&machine), previous_(g_chosen) {
    g_chosen = installed_;
}

ScopedMachine::ScopedMachine(std::unique_ptr<Machine> machine)
    : owned_(std::move(machine)), installed_(owned_.get()), previous_(g_chosen) {
    g_chosen = installed_;
}

ScopedMachine::~ScopedMachine() {
    // Scopes must end in reverse order: if A encloses B but ends first, B later puts A's machine
    // back. An owned machine is destroyed after this line, when g_chosen no longer points to it.
    g_chosen = previous_;
}

} // namespace zembrit::platform
