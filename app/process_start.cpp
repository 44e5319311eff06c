/*
 * Claims the standard descriptors before any later open could take their numbers, then sets up
 * signals.
 */
#include "app/process_start.h"

#include "platform/process/signal_plan.h"
#include "platform/process/standard_descriptors.h"

namespace zembrit::app {

void PrepareProcess() {
    platform::ReserveStandardDescriptors();
    platform::InstallSignalPlan();
}

} // namespace zembrit::app
