#include "app/process_start.h"

#include "platform/signal_plan.h"
#include "platform/standard_descriptors.h"

namespace zembrit::app {

void PrepareProcess() {
    platform::ReserveStandardDescriptors();
    platform::InstallSignalPlan();
}

} // namespace zembrit::app
