// zembrit-cli: the command-line tool; everything but the streams and the
// start-up's port opening lives in RunCli. The port is opened with whatever
// privilege the program was given, which is then dropped before the command
// runs. Before anything is opened: the standard descriptors, then the one
// plan for the signals that end the process (app/process_start.h).
#include "app/privileges.h"
#include "app/process_start.h"
#include "cli/run_cli.h"
#include "cli/standard_output.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    using namespace zembrit;
    try {
        app::PrepareProcess();
        cli::DescriptorStream out(1);
        cli::CliHooks hooks;
        hooks.openPort = app::OpenPortAndDropPrivileges;
        hooks.dropPrivileges = [] { app::DropPrivileges(); };
        return cli::RunCli(argc, argv, out, std::cerr, hooks);
    } catch (const std::exception& e) {
        std::cerr << cli::InternalErrorText(e.what()) << '\n';
    } catch (...) {
        std::cerr << cli::InternalErrorText("an exception of unknown type") << '\n';
    }
    return kExitInternalError;
}
