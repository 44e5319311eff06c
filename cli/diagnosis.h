// What the tool tells beyond the messages of the commands, for finding where
// an exchange with real hardware stopped: the trace of --trace, and with -v a
// second line after a time-out naming the step, the register and bit the
// wait read, the value it wanted, the last value read and how often it read.
#pragma once

#include "app/port_options.h"
#include "platform/machine.h"
#include "platform/port_observer.h"
#include "platform/trace_port.h"

#include <optional>
#include <ostream>
#include <string>

namespace zembrit::cli {

class Diagnosis : public platform::PortObserver {
public:
    explicit Diagnosis(bool verbose) : verbose_(verbose) {}
    // Writes out the trace and stops observing.
    ~Diagnosis() override;
    Diagnosis(const Diagnosis&) = delete;
    Diagnosis& operator=(const Diagnosis&) = delete;

    // Starts the trace of options.trace on `machine` and, with -v, observes
    // its exchanges. Raises platform::ETraceFile.
    void Start(platform::Machine& machine, const app::PortOptions& options);

    // With -v, after a time-out: the second line, "while waiting at <step>:
    // <register> 0x379 bit 7 still 0 after 800000 reads (last 0x07)".
    void ExplainTimeout(std::ostream& err) const;

    // The end of a run that worked: writes out the trace; a trace that could
    // not be written is reported, and turns the status into the output-file
    // status. Returns the status. (A failed run's trace is written out when
    // the diagnosis goes.)
    int Finish(std::ostream& err, int status);

    void OnStep(const platform::Step& step) override { step_ = platform::StepText(step); }
    void OnWaitTimeout(const platform::WaitTimeout& timeout) override { timeout_ = timeout; }
    void OnExchangeEnd() override {}

private:
    bool verbose_;
    platform::Machine* machine_ = nullptr;
    platform::TracePort* trace_ = nullptr;
    std::string step_;
    std::optional<platform::WaitTimeout> timeout_;
};

// The line of ExplainTimeout for a wait on a port at `base`, in `step`.
std::string TimeoutText(const platform::WaitTimeout& timeout, std::uint16_t base,
                        const std::string& step);

} // namespace zembrit::cli
