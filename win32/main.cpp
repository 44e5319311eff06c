// zembrit.exe: the window.
#include "win32/startup.h"

int main(int argc, char** argv) {
    return zembrit::win32::RunWindow(argc, argv);
}
