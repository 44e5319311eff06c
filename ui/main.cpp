// zembrit: the window. Before anything is opened and before the toolkit
// starts a thread: the standard descriptors, then the one plan for the
// signals that end the process, whose handlers any thread may take; an
// exception that leaves the start-up ends the program with its status.
#include "platform/signal_plan.h"
#include "platform/standard_descriptors.h"
#include "ui/startup.h"

int main(int argc, char** argv) {
    return zembrit::ui::RunStartup([&] {
        zembrit::platform::ReserveStandardDescriptors();
        zembrit::platform::InstallSignalPlan();
        return zembrit::ui::RunWindow(argc, argv);
    });
}
