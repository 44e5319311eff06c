// zembrit: the window.
#include "ui/startup.h"

int main(int argc, char** argv) {
    return zembrit::ui::RunWindow(argc, argv);
}
