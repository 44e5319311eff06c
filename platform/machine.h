// The machine the program drives: the port, the pause of the command
// protocol and the opener of the port-access device, chosen together.
//
// A start-up (the tool's, each window's) opens its machine once (the port the
// user asked for, the system's pause and opener), owns it for the run and
// hands it to every command, which makes its remote objects on it. No
// start-up installs it for the process: a path that forgot to hand it down
// fails at once with "No port has been selected". The process's chosen
// machine is read in one place only, the nullary constructors of TTalk64 and
// TRemote64, whose Create takes no argument; tests, benchmarks and fuzzers
// that use those constructors install a machine for a scope with
// ScopedMachine, which covers the port, the pause and the opener at once.
#pragma once

#include "platform/device.h"
#include "platform/discovery/parallel_ports.h"
#include "platform/pause.h"
#include "platform/ports/port.h"
#include "platform/ports/port_observer.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zembrit::platform {

// What the start-up found around the port, kept with its machine: the port of
// its ECR (one register, opened by the same backend at the place that
// platform::LocateEcr gave) or none and why, the ports the system lists, and
// where to read who else holds the port (empty: nowhere, as for the emulated
// unit).
struct PortSite {
    std::unique_ptr<Port> ecr;
    // Where the ECR was looked for, or why nowhere.
    std::string ecrPlace;
    std::vector<ParallelPort> listed;
    std::filesystem::path proc;
};

class Machine {
public:
    // An empty `pause` or `opener` stands for the system's.
    explicit Machine(std::unique_ptr<Port> port, PauseHandler pause = {}, DeviceOpener opener = {});
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    Port& GetPort() { return *port_; }
    // What lies around the port; set once by the start-up that opens it.
    PortSite& Site() { return site_; }
    void SetSite(PortSite site) { site_ = std::move(site); }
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
    PortSite site_;
    PauseHandler pause_;
    DeviceOpener opener_;
    std::vector<PortObserver*> observers_;
    FanOut fanOut_{observers_};
};

// The machine that a ScopedMachine installed, the innermost one. Raises
// Exception "No port has been selected" when none is installed.
Machine& ChosenMachine();

// Installs a machine as the process's chosen one for the lifetime of the
// guard and restores the previous one (or none) afterwards.
class ScopedMachine {
public:
    // Lends `machine`, which outlives the guard: a start-up's own machine.
    explicit ScopedMachine(Machine& machine);
    // Owns `machine` for the lifetime of the guard.
    explicit ScopedMachine(std::unique_ptr<Machine> machine);
    explicit ScopedMachine(std::unique_ptr<Port> port, PauseHandler pause = {},
                           DeviceOpener opener = {})
        : ScopedMachine(
              std::make_unique<Machine>(std::move(port), std::move(pause), std::move(opener))) {}
    ScopedMachine(const ScopedMachine&) = delete;
    ScopedMachine& operator=(const ScopedMachine&) = delete;
    ~ScopedMachine();

    Machine& Get() { return *installed_; }

private:
    std::unique_ptr<Machine> owned_;
    Machine* installed_;
    Machine* previous_;
};

} // namespace zembrit::platform
