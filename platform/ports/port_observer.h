// An observer of the exchanges on a port: the code that drives the port
// names each step before its accesses, and reports a wait that ran out, so a
// trace or a diagnosis can say where an exchange stopped. The platform knows
// no protocol: a step is a name with up to two numbers.
//
// Nothing is observed unless an observer is given: a link without one only
// tests a null pointer per step.
#pragma once

#include <cstdint>
#include <string>

namespace zembrit::platform {

// "<what>", "<what> <number>", "<what> <number> of <of>", then `unit`:
// "synchronising", "command frame byte 3", "data byte 7 of 1024",
// "pause of 500 ms".
struct Step {
    const char* what;
    std::int64_t number = -1;
    std::int64_t of = -1;
    const char* unit = "";
};
std::string StepText(const Step& step);

// A wait that read `address` `reads` times and never saw the bits of `mask`
// set (wantSet) or clear (!wantSet); `last` is the value it read last.
struct WaitTimeout {
    std::uint16_t address;
    std::uint8_t mask;
    bool wantSet;
    std::uint8_t last;
    std::int64_t reads;
};

class PortObserver {
public:
    virtual ~PortObserver() = default;
    virtual void OnStep(const Step& step) = 0;
    virtual void OnWaitTimeout(const WaitTimeout& timeout) = 0;
    // One exchange is over (its objects released), whether it worked or not.
    virtual void OnExchangeEnd() = 0;
};

} // namespace zembrit::platform
