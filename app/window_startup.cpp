/*
 * Takes a window from its command line to its exit status. ReadWindowOptions comes first and
 * either fills the options or yields a status; WindowMachine is then built from those options.
 * RunWindowStartup turns whatever its body throws, that constructor's failures included, into a
 * shown line and a status.
 */
#include "app/window_startup.h"

#include "app/exit_status.h"
#include "app/option_values.h"
#include "app/privileges.h"
#include "app/startup_failure.h"

#include <CLI/CLI.hpp>

#include <vector>

namespace zembrit::app {

namespace {
constexpr char kProgram[] = "zembrit";
constexpr char kDescription[] =
    "Zembrit: prints on and reads the memory of a remote unit on the parallel port";

std::string ProgramLine(const std::string& message) {
    return std::string(kProgram) + ": " + message;
}
} // namespace

std::optional<int> ReadWindowOptions(int argc, char** argv, bool passToolkitOptions,
                                     PortOptions& options, const WindowStartupReport& report) {
    CLI::App cli{kDescription, kProgram};
    // Options begin with "-", as for the tool: no "/port" on Windows.
    cli.allow_windows_style_options(false);
    if (passToolkitOptions) {
        cli.allow_extras();
    }
    AddPortOptions(cli, options);
    try {
        RefuseEmptyValues(cli, std::vector<std::string>(argv + 1, argv + argc));
        cli.parse(argc, argv);
        CheckPortOptions(options);
    } catch (const CLI::ParseError& e) {
        // CLI11 throws a request for help as a ParseError too, so the callback's answer picks the
        // status.
        return report.parseError(cli, e, ProgramLine(e.what())) ? kExitSuccess : kExitUsage;
    } catch (const Exception& e) {
        report.error(ProgramLine(e.Message()));
        return kExitUsage;
    }
    return std::nullopt;
}

// Members initialise in declaration order, so the trace starts on an opened machine; destruction
// runs backwards, so mode_ goes while the machine still exists.
WindowMachine::WindowMachine(const PortOptions& options)
    : opened_(OpenPortAndDropPrivileges(options)), trace_(StartTrace(*opened_.machine, options)),
      mode_(SetPortMode(*opened_.machine, options.mode)) {}

void WindowMachine::FlushTrace() {
    if (trace_ != nullptr) {
        trace_->Flush();
    }
}

int RunWindowStartup(const std::function<int()>& body,
                     const std::function<void(const std::string& line)>& show) {
    try {
        return body();
    } catch (...) {
        // The body's locals are already destroyed here, before the line is shown.
        const StartupFailure failure = CurrentStartupFailure();
        show(ProgramLine(failure.message));
        return failure.status;
    }
}

} // namespace zembrit::app
