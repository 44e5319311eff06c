#include "cli/enable_nt_command.h"

#include "app/exit_status.h"
#include "commands/enable_nt_port_access.h"
#include "remote/remote64.h"

#include <CLI/CLI.hpp>

#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace zembrit::cli {

namespace {

// Raises ENotOnThisSystem elsewhere than on Windows, before anything is done.
void RequireWindowsNt() {
#ifndef _WIN32
    throw ENotOnThisSystem("enable-nt works only on Windows NT, where the GIVEIO.SYS driver "
                           "grants port access; this system needs no such step");
#endif
}

// EnableNTPortAccess, then on Windows: EPortAccess naming the reason when the
// device could not be opened (GIVEIO.SYS missing or not started).
void EnableNt([[maybe_unused]] platform::Machine& machine) {
#ifdef _WIN32
    // The open keeps no handle to test; the system's last error tells.
    SetLastError(ERROR_SUCCESS);
    commands::EnableNtPortAccess(machine);
    const DWORD error = GetLastError();
    if (error != ERROR_SUCCESS) {
        char text[512] = {};
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                       0, text, sizeof text, nullptr);
        std::string reason(text);
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                                   reason.back() == ' ' || reason.back() == '.')) {
            reason.pop_back();
        }
        if (reason.empty()) {
            reason = "error " + std::to_string(error);
        }
        throw EPortAccess(std::string("Cannot open the port-access device ") + kGiveIoDevice +
                          ": " + reason + "; GIVEIO.SYS must be installed and started");
    }
#else
    RequireWindowsNt();
#endif
}

class EnableNtCommand : public Command {
public:
    std::string Name() const override { return "enable-nt"; }
    std::string Description() const override {
        return "Open the Windows NT port-access device \\\\.\\giveio for this run only "
               "(Windows NT only); see --enable-nt";
    }
    void AddOptions(CLI::App&) override {}
    PreparedRun Prepare(const CLI::App&, const CommandContext&) override {
        RequireWindowsNt(); // elsewhere refused before the port is opened
        return StatusCommand([](platform::Machine& machine, std::ostream&, std::ostream&) {
            EnableNt(machine);
            return kExitSuccess;
        });
    }
};

} // namespace

std::unique_ptr<Command> MakeEnableNtCommand() {
    return std::make_unique<EnableNtCommand>();
}

} // namespace zembrit::cli
