// Which port bases a privileged program may be aimed at.
//
// A program given CAP_SYS_RAWIO by its file capabilities (setcap) or made
// set-user-ID root can be run by users who may not reach I/O ports
// themselves; --base would let them aim it at any port (a keyboard
// controller's reset command, say). So when the port privilege comes from
// the program file, the direct and devport backends take only the parallel
// ports that the system lists (platform/discovery/parallel_ports.h) and the standard
// bases 0x378, 0x278 and 0x3BC; any other base is refused before the port is
// opened. Root (also through sudo), and a user running with an ambient
// capability that root gave them, chose their privilege themselves and keep
// every base. A process whose user ids or capabilities cannot be read is
// held to the listed bases as well. The emulated unit takes any base.
#pragma once

#include "app/port_options.h"
#include "platform/discovery/parallel_ports.h"

#include <cstdint>
#include <vector>

namespace zembrit::app {

// Where this process's privilege over the ports comes from.
enum class PortPrivilege {
    None,           // no privilege: the backends will be refused anyway
    Root,           // the real user is root (logged in, or through sudo)
    Ambient,        // CAP_SYS_RAWIO in the ambient set, which root gave
    FileCapability, // CAP_SYS_RAWIO from the program file's capabilities
    SetUid,         // a set-user-ID-root program run by another user
    Unknown,        // the user ids or capabilities could not be read
};

// The facts the decision rests on.
struct PrivilegeFacts {
    unsigned realUid = 0, effectiveUid = 0, savedUid = 0;
    bool rawio = false;        // CAP_SYS_RAWIO effective or permitted
    bool rawioAmbient = false; // CAP_SYS_RAWIO in the ambient set
    bool known = true;         // false: the ids or capabilities could not be read
};

PortPrivilege ClassifyPortPrivilege(const PrivilegeFacts& facts);

// The facts of this process (elsewhere than on Linux: none held).
PrivilegeFacts CurrentPrivilegeFacts();

// Reads the real, effective and saved user ids as getresuid does; false
// when it cannot.
using UserIdQuery = bool (*)(unsigned& real, unsigned& effective, unsigned& saved);

// The same with the user ids from `query`. Ids that cannot be read make the
// facts unknown, which holds the process to the listed bases: a process that
// cannot tell where its privilege comes from is not taken for root.
PrivilegeFacts CurrentPrivilegeFacts(UserIdQuery query);

// True when a process with `privilege` is held to the listed bases.
bool BasesRestricted(PortPrivilege privilege);

// The listed ports' bases and the standard ones, in ascending order.
std::vector<std::uint16_t> AllowedBases(const std::vector<platform::ParallelPort>& listed);

// Raises EPortAccess naming the allowed bases when `options` aims a
// restricted process at another base.
void CheckPortBase(const PortOptions& options, PortPrivilege privilege,
                   const std::vector<platform::ParallelPort>& listed);

// The same for this process and the ports its system lists; reads /proc only
// when the process is restricted.
void CheckPortBase(const PortOptions& options);

} // namespace zembrit::app
