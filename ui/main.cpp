// zembrit: the window. Before anything is opened and before the toolkit
// starts a thread: the standard descriptors, then the one plan for the
// signals that end the process, whose handlers any thread may take
// (app/process_start.h); an exception that leaves the start-up ends the
// program with its status.
#include "app/process_start.h"
#include "ui/startup.h"

int main(int argc, char** argv) {
    return zembrit::ui::RunStartup([&] {
        zembrit::app::PrepareProcess();
        return zembrit::ui::RunWindow(argc, argv);
    });
}
