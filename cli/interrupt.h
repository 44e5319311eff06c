// Ctrl+C (SIGINT) as a request to stop, for a command that runs until it is
// stopped: while a ScopedInterrupt lives, the first SIGINT only sets a flag
// that the command polls; a second one ends the process as any signal of the
// signal plan does, a temporary file removed and the trace written out first
// (platform/process/signal_plan.h), also while the trace waits for a file that takes
// nothing.
#pragma once

namespace zembrit::cli {

class ScopedInterrupt {
public:
    ScopedInterrupt();  // arms the signal plan's interrupt and clears the flag
    ~ScopedInterrupt(); // disarms it: the next SIGINT ends the process
    ScopedInterrupt(const ScopedInterrupt&) = delete;
    ScopedInterrupt& operator=(const ScopedInterrupt&) = delete;

    // True once SIGINT has arrived.
    static bool Requested();
};

} // namespace zembrit::cli
