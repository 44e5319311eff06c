/*
 * Changes the identity of the calling process step by step: groups before user ids, capability
 * sets last. Require turns a failed step into an exception built from errno. Earlier steps stay in
 * force after a throw.
 */
#include "tests/support/as_nobody.h"

#include <grp.h>
#include <sys/capability.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace zembrit::test {

namespace {

void Require(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
    }
}

void SetNobodysGroup() {
    const gid_t group = kNoGroup;
    Require(setgroups(1, &group) == 0, "setgroups");
    Require(setresgid(kNoGroup, kNoGroup, kNoGroup) == 0, "setresgid");
}

} // namespace

void BecomeNobody(RawIoHeld held) {
    // Keeps the permitted set across the change of user; the sets are then
    // made exactly what `held` asks for.
    Require(prctl(PR_SET_KEEPCAPS, 1, 0, 0, 0) == 0, "PR_SET_KEEPCAPS");
    // Needs CAP_SETGID in the effective set, which setresuid below empties when the last user id
    // leaves root; KEEPCAPS saves only the permitted set.
    SetNobodysGroup();
    Require(setresuid(kNobody, kNobody, kNobody) == 0, "setresuid");
    // cap_init starts with every flag clear, so with None cap_set_proc drops everything that
    // KEEPCAPS preserved.
    cap_t caps = cap_init();
    Require(caps != nullptr, "cap_init");
    const cap_value_t rawio[] = {CAP_SYS_RAWIO};
    bool ok = true;
    if (held != RawIoHeld::None) {
        ok = cap_set_flag(caps, CAP_PERMITTED, 1, rawio, CAP_SET) == 0 &&
             cap_set_flag(caps, CAP_EFFECTIVE, 1, rawio, CAP_SET) == 0;
    }
    if (ok && held == RawIoHeld::Ambient) {
        // A capability may join the ambient set only when it is inheritable.
        ok = cap_set_flag(caps, CAP_INHERITABLE, 1, rawio, CAP_SET) == 0;
    }
    const bool set = ok && cap_set_proc(caps) == 0;
    // cap_free may overwrite errno, which Require reads for its message.
    const int error = errno;
    cap_free(caps);
    errno = error;
    Require(ok, "cap_set_flag");
    Require(set, "cap_set_proc");
    if (held == RawIoHeld::Ambient) {
        Require(prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_RAISE, CAP_SYS_RAWIO, 0, 0) == 0,
                "PR_CAP_AMBIENT_RAISE");
    }
    Require(prctl(PR_SET_KEEPCAPS, 0, 0, 0, 0) == 0, "PR_SET_KEEPCAPS");
}

void BecomeSetUidRootRunByNobody() {
    SetNobodysGroup();
    // The effective and saved ids stay 0, so the kernel leaves root's capabilities in place and
    // KEEPCAPS is not needed.
    Require(setresuid(kNobody, 0, 0) == 0, "setresuid");
}

void KeepRootWithoutCapabilities() {
    cap_t none = cap_init();
    Require(none != nullptr, "cap_init");
    const bool set = cap_set_proc(none) == 0;
    const int error = errno;
    cap_free(none);
    errno = error;
    Require(set, "cap_set_proc");
}

} // namespace zembrit::test
