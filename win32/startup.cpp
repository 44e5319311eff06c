#include "win32/startup.h"

#include "app/exit_status.h"
#include "app/option_values.h"
#include "app/privileges.h"
#include "app/startup_failure.h"
#include "win32/Unit1.h"
#include "win32/error_box.h"
#include "win32/message_loop.h"

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace zembrit::win32 {

std::string WindowCaption(app::PortKind kind) {
    std::string caption = "Win Zembrit";
    if (kind == app::PortKind::Emulated) {
        caption += " (emulated remote unit)";
    }
    return caption;
}

int RunStartup(const std::function<int()>& body) {
    try {
        return body();
    } catch (...) {
        const app::StartupFailure failure = app::CurrentStartupFailure();
        ShowMessageBox("zembrit: " + failure.message, MB_ICONERROR);
        return failure.status;
    }
}

namespace {

// The start-up and the message loop; an exception that leaves it is the
// start-up's failure.
int StartAndRun(int argc, char** argv) {
    app::PortOptions options;
    CLI::App cli{"Zembrit: prints on and reads the memory of a remote unit on the parallel port",
                 "zembrit"};
    app::AddPortOptions(cli, options);
    try {
        // An empty value ("--trace=", "--port ''") is refused as the tool
        // refuses it, not taken for no value.
        app::RefuseEmptyValues(cli, std::vector<std::string>(argv + 1, argv + argc));
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        ShowMessageBox(cli.help(), MB_ICONINFORMATION);
        return kExitSuccess;
    } catch (const CLI::ParseError& e) {
        ShowMessageBox(std::string("zembrit: ") + e.what(), MB_ICONERROR);
        return kExitUsage;
    } catch (const Exception& e) {
        ShowMessageBox("zembrit: " + e.Message(), MB_ICONERROR);
        return kExitUsage;
    }

    // The port is opened (taking its permission) before the window opens. A
    // port that the process may not use shows as EPortAccess on the first
    // command, in the error box. A base refused here, privileges that cannot
    // be dropped and a trace that cannot be opened end the start-up through
    // RunStartup with their statuses.
    // The start-up owns the machine for the run, hands it to the window and
    // lends it to the process as its chosen one.
    const app::OpenedMachine opened = app::OpenPortAndDropPrivileges(options);
    const platform::ScopedMachine lent(*opened.machine);
    platform::TracePort* const trace = app::StartTrace(*opened.machine, options);

    TForm1 window(*opened.machine, true);
    Form1 = &window;
    SetWindowTextA(window.Handle(), WindowCaption(options.kind).c_str());
    ShowWindow(window.Handle(), SW_SHOWNORMAL);
    UpdateWindow(window.Handle());
    const int code = RunMessageLoop(window.Handle());
    Form1 = nullptr;
    if (trace != nullptr) {
        trace->Flush();
    }
    return code;
}

} // namespace

int RunWindow(int argc, char** argv) {
    return RunStartup([argc, argv] { return StartAndRun(argc, argv); });
}

} // namespace zembrit::win32
