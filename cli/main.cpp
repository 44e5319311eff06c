// zembrit-cli: the command-line tool; everything but the streams and the
// start-up's port opening lives in RunCli. The port is opened with whatever
// privilege the program was given, which is then dropped before the command
// runs.
#include "app/privileges.h"
#include "cli/run_cli.h"

#include <iostream>

int main(int argc, char** argv) {
    zembrit::cli::CliHooks hooks;
    hooks.openPort = zembrit::app::OpenPortAndDropPrivileges;
    return zembrit::cli::RunCli(argc, argv, std::cout, std::cerr, hooks);
}
