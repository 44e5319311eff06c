// The start-up steps that the Qt window and the Win32 window share, with
// nothing of a toolkit in them: reading the command line (--port, --base,
// --trace), opening the machine (the privileges dropped at once), the trace,
// and the end of a start-up that fails. The machine is handed to the window;
// nothing installs it for the process. Each
// window shows the texts its own way: on standard error, or in a message box.
#pragma once

#include "app/port_mode.h"
#include "app/port_options.h"
#include "platform/machine.h"
#include "platform/ports/trace_port.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace CLI {
class App;
class ParseError;
} // namespace CLI

namespace zembrit::app {

// What a window shows when its command line or its start-up ends the program
// before the window opens.
struct WindowStartupReport {
    // A command line that CLI11 refused, or that asked for help: shows it and
    // tells whether that ends the program successfully (help) or not. `line`
    // is CLI11's message after the program's name ("zembrit: ...").
    std::function<bool(const CLI::App& cli, const CLI::ParseError& e, const std::string& line)>
        parseError;
    // Shows a line that begins with the program's name ("zembrit: ...").
    std::function<void(const std::string& line)> error;
};

// Reads the window's command line into `options`. With `passToolkitOptions`,
// words it does not know pass through to the toolkit. An empty value
// ("--trace=", "--port ''") is refused as the tool refuses it, not taken for
// no value. Returns nothing when the start-up goes on, else the exit status
// to end with: kExitSuccess after help, kExitUsage after a refusal (shown
// through `report`).
std::optional<int> ReadWindowOptions(int argc, char** argv, bool passToolkitOptions,
                                     PortOptions& options, const WindowStartupReport& report);

// The machine of a window's run, owned by its start-up for the whole run and
// handed to the window.
class WindowMachine {
public:
    // Opens the machine of `options` and drops every privilege
    // (OpenPortAndDropPrivileges: before the toolkit starts a thread or opens
    // a display), starts the trace of --trace, opened as the user
    // (StartTrace), then sets the mode of --mode (SetPortMode), put back when
    // the machine goes. A port that the process may not use shows as
    // EPortAccess on the first command. A refused base, privileges that
    // cannot be dropped, a trace that cannot be opened and a mode that cannot
    // be set raise, and end the start-up through RunWindowStartup.
    explicit WindowMachine(const PortOptions& options);
    WindowMachine(const WindowMachine&) = delete;
    WindowMachine& operator=(const WindowMachine&) = delete;

    platform::Machine& Get() { return *opened_.machine; }
    // The emulated unit when the kind is emulated, else null.
    const std::shared_ptr<emulator::RemoteUnit>& Unit() const { return opened_.unit; }

    // Writes the trace out, if one was asked for; after the message loop.
    // (Through the signal plan it is also written when a signal ends the
    // program.)
    void FlushTrace();

private:
    OpenedMachine opened_;
    platform::TracePort* trace_;
    std::unique_ptr<platform::PortModeSetting> mode_;
};

// Runs `body`, a window's start-up and message loop, and returns its exit
// code. An exception that leaves it ends the program as app/startup_failure.h
// says: `show` gets "zembrit: " and its line, and its status is returned.
int RunWindowStartup(const std::function<int()>& body,
                     const std::function<void(const std::string& line)>& show);

} // namespace zembrit::app
