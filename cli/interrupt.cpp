#include "cli/interrupt.h"

#include <atomic>
#include <csignal>

namespace zembrit::cli {

namespace {

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void OnInterrupt(int) {
    interrupted.store(true);
    std::signal(SIGINT, SIG_DFL); // a second Ctrl+C ends the process
}

} // namespace

ScopedInterrupt::ScopedInterrupt() {
    interrupted.store(false);
    previous_ = std::signal(SIGINT, OnInterrupt);
}

ScopedInterrupt::~ScopedInterrupt() {
    std::signal(SIGINT, previous_ == SIG_ERR ? SIG_DFL : previous_);
}

bool ScopedInterrupt::Requested() {
    return interrupted.load();
}

} // namespace zembrit::cli
