// zembrit.exe: the window. Before anything is opened: the one plan for the
// signals that end the process, as in the other programs
// (app/process_start.h).
#include "app/process_start.h"
#include "win32/startup.h"

int main(int argc, char** argv) {
    zembrit::app::PrepareProcess();
    return zembrit::win32::RunWindow(argc, argv);
}
