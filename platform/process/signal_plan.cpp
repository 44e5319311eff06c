#include "platform/process/signal_plan.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <iterator>
#include <thread>

#ifndef _WIN32
#include <ctime>
#include <pthread.h>
#endif

namespace zembrit::platform {

namespace {

#ifdef _WIN32
constexpr int kPlanSignals[] = {SIGINT, SIGTERM};
#else
constexpr int kPlanSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE,
                                SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU};
#endif

constexpr std::size_t kSlotCount = 3;
std::atomic<SignalCleanup*> gSlots[kSlotCount];
static_assert(std::atomic<SignalCleanup*>::is_always_lock_free, "read by the handler");

// The number of holds under way, or kDying once the handler has begun its
// clean-ups: from then on no hold begins.
constexpr int kDying = -1;
std::atomic<int> gGate{0};
static_assert(std::atomic<int>::is_always_lock_free, "used by the handler");

enum InterruptState : int { kOff, kArmed, kRequested };
std::atomic<int> gInterrupt{kOff};

std::atomic<bool> gInstalled{false};
#ifndef _WIN32
pthread_t gHome; // set before any handler is installed
#endif

// A short wait that a signal handler may make.
void Nap() {
#ifdef _WIN32
    std::this_thread::yield();
#else
    const timespec moment{0, 100000};
    ::nanosleep(&moment, nullptr);
#endif
}

void RestoreDefault(int signal) {
#ifdef _WIN32
    std::signal(signal, SIG_DFL);
#else
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
#endif
}

// Runs the clean-ups in their order and ends the process by `signal`.
void CleanUpAndEnd(int signal) {
    for (;;) {
        int holds = 0;
        if (gGate.compare_exchange_weak(holds, kDying)) {
            break;
        }
        if (holds == kDying) {
            // A signal that was waiting while the first was handled: the
            // first, raised again, ends the process once this returns.
            return;
        }
        Nap(); // a hold on another thread ends soon
    }
    for (auto& slot : gSlots) {
        if (SignalCleanup* cleanup = slot.load(std::memory_order_acquire)) {
            cleanup->RunOnSignal();
        }
    }
    RestoreDefault(signal);
    // Blocked until the handler returns (the plan's signals are in its mask
    // on POSIX systems); then it ends the process as it would have.
    std::raise(signal);
}

extern "C" void OnPlanSignal(int signal) {
    const int savedErrno = errno;
#ifndef _WIN32
    if (!pthread_equal(pthread_self(), gHome)) {
        ::pthread_kill(gHome, signal); // the work is done on the plan's thread
        errno = savedErrno;
        return;
    }
#endif
    int armed = kArmed;
    if (signal == SIGINT && gInterrupt.compare_exchange_strong(armed, kRequested)) {
#ifdef _WIN32
        std::signal(SIGINT, OnPlanSignal); // the run-time put the default back
#endif
        errno = savedErrno;
        return;
    }
    CleanUpAndEnd(signal);
    errno = savedErrno;
}

#ifndef _WIN32
bool HasDefaultAction(int signal) {
    struct sigaction current {};
    ::sigaction(signal, nullptr, &current);
    return current.sa_handler == SIG_DFL && !(current.sa_flags & SA_SIGINFO);
}

sigset_t PlanSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kPlanSignals) {
        sigaddset(&set, signal);
    }
    return set;
}
#endif

} // namespace

void InstallSignalPlan() {
    bool installed = false;
    if (!gInstalled.compare_exchange_strong(installed, true)) {
        return;
    }
#ifdef _WIN32
    for (int signal : kPlanSignals) {
        const auto previous = std::signal(signal, OnPlanSignal);
        if (previous != SIG_DFL && previous != SIG_ERR) {
            std::signal(signal, previous); // someone else's, or ignored
        }
    }
#else
    gHome = ::pthread_self();
    for (int signal : kPlanSignals) {
        if (!HasDefaultAction(signal)) {
            continue; // ignored, or someone else's
        }
        struct sigaction action {};
        action.sa_handler = OnPlanSignal;
        action.sa_flags = SA_RESTART;
        action.sa_mask = PlanSignalSet(); // one signal at a time
        ::sigaction(signal, &action, nullptr);
    }
    if (HasDefaultAction(SIGXFSZ)) {
        // A write past the file size limit then fails with EFBIG, and its
        // writer reports it, instead of the signal ending the process.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGXFSZ, &ignore, nullptr);
    }
#endif
}

void SetSignalCleanup(CleanupSlot slot, SignalCleanup* cleanup) {
    InstallSignalPlan();
    SignalHold hold;
    gSlots[static_cast<std::size_t>(slot)].store(cleanup, std::memory_order_release);
}

SignalHold::SignalHold() {
#ifndef _WIN32
    const sigset_t set = PlanSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &set, &previous_);
#endif
    for (;;) {
        int holds = gGate.load();
        if (holds == kDying) {
            Nap(); // the process ends as soon as the handler returns
            continue;
        }
        if (gGate.compare_exchange_weak(holds, holds + 1)) {
            return;
        }
    }
}

SignalHold::~SignalHold() {
    // The gate first: a signal kept off by the mask comes as it is restored.
    gGate.fetch_sub(1);
#ifndef _WIN32
    ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
#endif
}

void ArmInterrupt() {
    InstallSignalPlan();
    gInterrupt.store(kArmed);
}

void DisarmInterrupt() {
    gInterrupt.store(kOff);
}

bool InterruptRequested() {
    return gInterrupt.load() == kRequested;
}

} // namespace zembrit::platform
