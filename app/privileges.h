// Giving up every privilege once the port is open.
//
// The direct and devport backends need CAP_SYS_RAWIO only while they are
// opened: what ioperm grants lives in the thread's I/O permission bitmap and
// the /dev/port descriptor stays open, and neither is checked against the
// process's credentials again. So both start-ups open the port and then drop
// every privilege, before the window opens or a command runs or reads a file:
//
//   started through sudo (user id 0 with SUDO_UID and SUDO_GID set)
//       the process becomes the user who ran sudo: that user's
//       supplementary groups (just SUDO_GID when the user is unknown), group
//       ids, then user ids; HOME, USER and LOGNAME follow when the user is
//       known. SUDO_UID=0 (root ran sudo) counts as genuine root.
//   a set-user-ID-root program (real user id not 0)
//       the process returns to its real user and group.
//   genuine root, without sudo
//       the capabilities are cleared and the user id stays 0: there is no
//       user to return to. Such a process keeps the owner's access to root's
//       files; run through sudo or with the file capability to avoid that.
//   a program with a file capability (setcap cap_sys_rawio+ep)
//       the capabilities are cleared; the user stays who it was.
//   a process with no privileges
//       nothing happens.
//
// Whenever something is dropped: no_new_privs is set (no exec brings
// privileges back), the ambient set is cleared, the bounding set is emptied
// when CAP_SETPCAP allows it, and the effective, permitted and inheritable
// sets are cleared; then the result is checked (no user id 0 left where a
// user was returned to, no capability left). Capabilities belong to a
// thread, so the drop is refused while the process has more than one.
//
// Every failure raises EPrivilegeDrop: a process that cannot drop must stop,
// never go on privileged. Elsewhere than on Linux nothing happens.
#pragma once

#include "app/port_options.h"
#include "platform/exception.h"

#include <memory>

namespace zembrit::app {

// The privileges could not be dropped (or were found still held after it).
class EPrivilegeDrop : public Exception {
public:
    using Exception::Exception;
};

enum class PrivilegeDrop {
    NothingHeld,         // no privilege to give up; nothing was changed
    CapabilitiesCleared, // the user stays; every capability is gone
    ReturnedToUser,      // the invoking (or real) user, with no capability
};

// Drops every privilege of the process as described above; irreversible.
PrivilegeDrop DropPrivileges();

// The start-up of both programs: checks the base (app/privileged_base.h;
// EPortAccess when refused), opens the machine of the chosen backend at
// options.base with `pause` and `opener` (empty: the system's), then drops
// every privilege. Returns the machine, which the start-up owns, with the
// emulated unit, if any. Call it while the process has one thread (before
// the toolkit starts) and on the thread that will use the port. Raises
// EPrivilegeDrop when the drop fails.
OpenedMachine OpenPortAndDropPrivileges(const PortOptions& options,
                                        platform::PauseHandler pause = {},
                                        platform::DeviceOpener opener = {});

} // namespace zembrit::app
