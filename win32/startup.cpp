#include "win32/startup.h"

#include "app/window_startup.h"
#include "win32/Unit1.h"
#include "win32/error_box.h"
#include "win32/message_loop.h"

#include "window/form_texts.h"

#include <CLI/CLI.hpp>

#include <string>

namespace zembrit::win32 {

std::string WindowCaption(app::PortKind kind) {
    return window::WindowCaption(kind);
}

int RunStartup(const std::function<int()>& body) {
    return app::RunWindowStartup(
        body, [](const std::string& line) { ShowMessageBox(line, MB_ICONERROR); });
}

namespace {

// The start-up and the message loop; an exception that leaves it is the
// start-up's failure.
int StartAndRun(int argc, char** argv) {
    // The program has no console: help and refusals go to message boxes.
    app::PortOptions options;
    const app::WindowStartupReport report{
        [](const CLI::App& cli, const CLI::ParseError& e, const std::string& line) {
            if (dynamic_cast<const CLI::CallForHelp*>(&e) != nullptr) {
                ShowMessageBox(cli.help(), MB_ICONINFORMATION);
                return true;
            }
            ShowMessageBox(line, MB_ICONERROR);
            return false;
        },
        [](const std::string& line) { ShowMessageBox(line, MB_ICONERROR); }};
    if (const auto status = app::ReadWindowOptions(argc, argv, false, options, report)) {
        return *status;
    }

    // The machine is opened (taking its permission) before the window opens.
    app::WindowMachine machine(options);

    TForm1 window(machine.Get(), true);
    Form1 = &window;
    SetWindowTextA(window.Handle(), WindowCaption(options.kind).c_str());
    ShowWindow(window.Handle(), SW_SHOWNORMAL);
    UpdateWindow(window.Handle());
    const int code = RunMessageLoop(window.Handle());
    Form1 = nullptr;
    machine.FlushTrace();
    return code;
}

} // namespace

int RunWindow(int argc, char** argv) {
    return RunStartup([argc, argv] { return StartAndRun(argc, argv); });
}

} // namespace zembrit::win32
