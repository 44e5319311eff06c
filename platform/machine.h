// The machine the program drives: the port, the pause of the command
// protocol and the opener of the port-access device, chosen together.
//
// The program chooses its machine once, at start-up (the port the user asked
// for, the system's pause and opener). A remote object made with no argument
// takes that machine; one made for a machine takes the one handed in. Tests
// install their own machine for a scope with ScopedMachine, which covers the
// port, the pause and the opener at once.
#pragma once

#include "platform/device.h"
#include "platform/pause.h"
#include "platform/port.h"
#include "platform/port_observer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zembrit::platform {

class Machine {
public:
    // An empty `pause` or `opener` stands for the system's.
    explicit Machine(std::unique_ptr<Port> port, PauseHandler pause = {}, DeviceOpener opener = {});
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    Port& GetPort() { return *port_; }
    void Pause(std::uint32_t milliseconds);
    void OpenDevice(const DeviceOpenRequest& request);

    // Wraps the port in a decorator made by `decorate` from it (a trace).
    // Only before the first link is made on the machine.
    void Decorate(const std::function<std::unique_ptr<Port>(std::unique_ptr<Port>)>& decorate);

    // Adds an observer of the exchanges, until Unobserve; links made in
    // between tell it.
    void Observe(PortObserver& observer);
    void Unobserve(PortObserver& observer);
    // The observer that links made on the machine tell, or null when none
    // was added (then nothing is observed).
    PortObserver* Observer() { return observers_.empty() ? nullptr : &fanOut_; }

private:
    // Passes each call on to every observer added.
    class FanOut : public PortObserver {
    public:
        explicit FanOut(std::vector<PortObserver*>& observers) : observers_(observers) {}
        void OnStep(const Step& step) override;
        void OnWaitTimeout(const WaitTimeout& timeout) override;
        void OnExchangeEnd() override;

    private:
        std::vector<PortObserver*>& observers_;
    };

    std::unique_ptr<Port> port_;
    PauseHandler pause_;
    DeviceOpener opener_;
    std::vector<PortObserver*> observers_;
    FanOut fanOut_{observers_};
};

// The machine chosen at start-up (or installed by a ScopedMachine). Raises
// Exception when none has been chosen.
Machine& ChosenMachine();

// Chooses the machine of the process, once, at start-up. Raises Exception
// when one was chosen before.
void ChooseMachine(std::unique_ptr<Machine> machine);

// Installs a machine for the lifetime of the guard and restores the previous
// one (or none) afterwards. Meant for tests and tools.
class ScopedMachine {
public:
    explicit ScopedMachine(std::unique_ptr<Machine> machine);
    explicit ScopedMachine(std::unique_ptr<Port> port, PauseHandler pause = {},
                           DeviceOpener opener = {})
        : ScopedMachine(
              std::make_unique<Machine>(std::move(port), std::move(pause), std::move(opener))) {}
    ScopedMachine(const ScopedMachine&) = delete;
    ScopedMachine& operator=(const ScopedMachine&) = delete;
    ~ScopedMachine();

    Machine& Get() { return *machine_; }

private:
    std::unique_ptr<Machine> machine_;
    Machine* previous_;
};

} // namespace zembrit::platform
