/*
 * Opens the port-access device and turns a failure, which the call itself does not return, into an
 * exception carrying the system's reason. In a build for another system both functions raise
 * ENotOnThisSystem.
 */
#include "cli/enable_nt.h"

#include "commands/port_access.h"
#include "remote/remote64.h"

#ifdef _WIN32
#include <windows.h>

#include <string>
#endif

namespace zembrit::cli {

void RequireWindowsNt() {
#ifndef _WIN32
    throw ENotOnThisSystem("enable-nt works only on Windows NT, where the GIVEIO.SYS driver "
                           "grants port access; this system needs no such step");
#endif
}

void EnableNtCommand() {
#ifdef _WIN32
    // The open keeps no handle to test; the system's last error tells.
    SetLastError(ERROR_SUCCESS);
    commands::EnableNtPortAccess();
    // Read directly after the call, because a later system call could replace it. Clearing it
    // beforehand keeps an older error from being taken for this one.
    const DWORD error = GetLastError();
    if (error != ERROR_SUCCESS) {
        char text[512] = {};
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                       0, text, sizeof text, nullptr);
        std::string reason(text);
        // System messages usually end in a full stop and a line break, which would split the
        // sentence built below.
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                                   reason.back() == ' ' || reason.back() == '.')) {
            reason.pop_back();
        }
        // The buffer starts zeroed, so a code without a message text leaves it empty and the
        // number is given instead.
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

} // namespace zembrit::cli
