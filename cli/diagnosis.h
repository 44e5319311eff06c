// What the tool tells beyond the messages of the commands, for finding where
// an exchange with real hardware stopped: the trace of --trace, and with -v
// after a time-out a second line naming the step, the register and bit the
// wait read, the value it wanted, the last value read and how often it read,
// and a third with the likely causes, most likely first, from what the
// program can read then (the ECR, the port's holders, the ports the system
// lists, the status register).
#pragma once

#include "app/port_options.h"
#include "platform/discovery/port_holders.h"
#include "platform/machine.h"
#include "platform/ports/extended_control.h"
#include "platform/ports/port_observer.h"
#include "platform/ports/trace_port.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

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
    // <register> 0x379 bit 7 still 0 after 800000 reads (last 0x07)", and
    // the line of LikelyCausesText, reading the port (past the trace) and
    // its ECR once more; nothing is written.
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

// What can be read after a time-out about why the unit was not seen.
struct TimeoutFacts {
    std::uint16_t base = 0;
    // The ECR as read then, where a place for it is known.
    std::optional<platform::EcrReading> ecr;
    std::vector<platform::PortHolder> holders;
    // The system lists parallel ports, but none at the base.
    bool baseUnlisted = false;
    std::uint8_t status = 0;
};

// The facts of the machine's port now: its status register read once (past
// `trace`, when there is one), its ECR once, its holders and listing.
TimeoutFacts ReadTimeoutFacts(platform::Machine& machine, platform::TracePort* trace);

// "likely causes, most likely first: 1. ...; 2. ...", in this order: an ECR
// mode that is not SPP ("try --mode spp"), a driver that holds or may take
// the port, a base the system does not list (a card read at the wrong base),
// and last the remote unit not answering, with what the status register
// shows (0x7F or 0xFF: nothing attached; every line 1).
std::string LikelyCausesText(const TimeoutFacts& facts);

} // namespace zembrit::cli
