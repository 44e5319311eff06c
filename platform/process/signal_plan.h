// The process's one plan for the signals that end it.
//
// One handler, installed process-wide, catches SIGINT, SIGTERM, SIGHUP,
// SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM and SIGXCPU, each where it still
// has its default action when the plan is installed (an ignored signal stays
// ignored). SIGXFSZ, where it has its default action, is ignored: a write
// past the file size limit (ulimit -f) then fails with EFBIG, and the writer
// reports "File too large" as it reports any failed write, instead of the
// process ending. Whichever thread takes the signal, the work is done on the plan's
// thread, the one that installed it (the main thread): another thread passes
// the signal on to it. There, in this fixed order:
//
//   1. an armed interrupt: the first SIGINT only sets the request, and the
//      process goes on (the command that armed it polls the request);
//   2. the port's mode set for the run is put back (one write to its ECR);
//   3. the named temporary file of an output file is removed;
//   4. the trace writes out what is pending, for a bounded time;
//
// then the signal's default action is put back and the signal raised again,
// so the process ends as the signal would have ended it. The temporary file
// comes first because it is the quicker and surer step: a trace on a pipe
// whose reader has stopped cannot be written out, and its write-out gives up
// (platform/ports/trace_port.h). A second signal while the first is handled waits, and the
// first one ends the process. No clean-up, and no hold, waits for a file:
// a signal ends the process within about a second, whatever its files do.
//
// The handler reads only lock-free atomics and makes only async-signal-safe
// calls. Code that changes what a clean-up reads, beyond appending bytes it
// publishes atomically, does so inside a SignalHold, and never waits there.
//
// On Windows the C run-time knows only SIGINT and SIGTERM and runs their
// handler on a thread of its own; the plan catches those two, with the same
// order and the same holds.
#pragma once

#include <csignal>

namespace zembrit::platform {

// Installs the plan, once (later calls do nothing). Call it at the start of
// main, before any other thread starts; the clean-ups and the interrupt
// install it on first use otherwise, from the thread that uses them.
void InstallSignalPlan();

// Something the plan does before a signal ends the process.
class SignalCleanup {
public:
    // Only async-signal-safe calls; reads only lock-free atomics and what
    // was written before the clean-up was set, or inside a SignalHold.
    virtual void RunOnSignal() noexcept = 0;

protected:
    ~SignalCleanup() = default;
};

// The clean-ups, in the order the plan runs them.
enum class CleanupSlot {
    PortMode,      // the old value of the port's ECR (platform/ports/extended_control.h)
    TemporaryFile, // the named temporary file of an output file
    Trace,         // the trace's pending lines
};

// Sets the clean-up of `slot` (replacing the one there), or clears it with
// nullptr. When it returns, no handler uses the one it replaced.
void SetSignalCleanup(CleanupSlot slot, SignalCleanup* cleanup);

// For its lifetime: the plan's signals are blocked in the calling thread and
// the handler, wherever a signal arrives, waits until the hold ends. Holds
// nest. Keep them short, and never wait in one for a file, a pipe or a
// device that may not take bytes: a signal waits for them.
class SignalHold {
public:
    SignalHold();
    ~SignalHold();
    SignalHold(const SignalHold&) = delete;
    SignalHold& operator=(const SignalHold&) = delete;

private:
#ifndef _WIN32
    sigset_t previous_;
#endif
};

// While the interrupt is armed, the first SIGINT sets the request instead of
// ending the process; a second one ends it the plan's way, clean-ups first.
// Arming clears the request.
void ArmInterrupt();
void DisarmInterrupt();
// True once SIGINT has arrived while armed.
bool InterruptRequested();

} // namespace zembrit::platform
