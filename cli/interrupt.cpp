/*
 * Ties the signal plan's interrupt to an object's lifetime; the flag polled belongs to no single
 * instance.
 */
#include "cli/interrupt.h"

#include "platform/process/signal_plan.h"

namespace zembrit::cli {

ScopedInterrupt::ScopedInterrupt() {
    platform::ArmInterrupt();
}

ScopedInterrupt::~ScopedInterrupt() {
    platform::DisarmInterrupt();
}

bool ScopedInterrupt::Requested() {
    return platform::InterruptRequested();
}

} // namespace zembrit::cli
