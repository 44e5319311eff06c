#include "win32/startup.h"

#include "app/exit_status.h"
#include "app/option_values.h"
#include "app/privileges.h"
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

int RunWindow(int argc, char** argv) {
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
    // command, in the error box.
    try {
        app::OpenPortAndDropPrivileges(options);
    } catch (const EPortAccess& e) {
        ShowMessageBox("zembrit: " + e.Message(), MB_ICONERROR);
        return kExitPortAccess;
    } catch (const app::EPrivilegeDrop& e) {
        ShowMessageBox("zembrit: " + e.Message(), MB_ICONERROR);
        return kExitPrivileges;
    }
    platform::TracePort* trace = nullptr;
    try {
        trace = app::StartTrace(platform::ChosenMachine(), options);
    } catch (const platform::ETraceFile& e) {
        ShowMessageBox("zembrit: " + e.Message(), MB_ICONERROR);
        return kExitOutputFile;
    }

    TForm1 window(true);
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

} // namespace zembrit::win32
