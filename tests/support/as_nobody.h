// Makes a forked child, started as root, into the process of a user who runs
// the tool: the user nobody holding CAP_SYS_RAWIO in one of the ways a
// program can get it, a set-user-ID-root program run by nobody, or root
// without capabilities. The
// change cannot be undone, so only a child (RunInChild) may call these.
#pragma once

#include <sys/types.h>

namespace zembrit::test {

inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNoGroup = 65534;

// How the process holds CAP_SYS_RAWIO once it is nobody.
enum class RawIoHeld {
    // Not at all: no capability of any kind.
    None,
    // Effective and permitted, as after running a program given
    // `setcap cap_sys_rawio+ep`; the ambient set stays empty.
    FileCapability,
    // Effective, permitted, inheritable and ambient.
    Ambient,
};

// Becomes nobody (user and group ids 65534, nobody's group alone) holding
// CAP_SYS_RAWIO as `held` says. Throws std::runtime_error naming the step that
// failed.
void BecomeNobody(RawIoHeld held);

// A set-user-ID-root program run by nobody: real user nobody, effective and
// saved user root (with root's capabilities), group nobody alone. Throws
// std::runtime_error naming the step that failed.
void BecomeSetUidRootRunByNobody();

// Root that holds no capability at all: user 0 still, every set empty.
// Throws std::runtime_error when the sets cannot be emptied.
void KeepRootWithoutCapabilities();

} // namespace zembrit::test
