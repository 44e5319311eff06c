/*
 * Decides whether this process may use the port base it was given, judging by the source of its
 * port privilege. CurrentPrivilegeFacts gathers user ids and capabilities, ClassifyPortPrivilege
 * reduces them to one source, and BasesRestricted tells whether that source limits the bases. For
 * a limited process CheckPortBase looks the base up in AllowedBases and raises EPortAccess when it
 * is missing. The check must run before the port is opened.
 */
#include "app/privileged_base.h"

#include "platform/exception.h"
#include "platform/ports/port_failure_text.h"

#include <algorithm>
#include <string>

#if defined(__linux__)
#include <sys/capability.h>
#include <unistd.h>
#endif

namespace zembrit::app {

PortPrivilege ClassifyPortPrivilege(const PrivilegeFacts& facts) {
    if (!facts.known) {
        return PortPrivilege::Unknown;
    }
    // Must come before the next test: root itself has effective id 0 too and would be taken for a
    // set-user-ID program. Real, effective and saved ids 0, 0, 0 give Root; 1000, 0, 0 give
    // SetUid, and so do 1000, 1000, 0, as a process can return to its saved id.
    if (facts.realUid == 0) {
        return PortPrivilege::Root;
    }
    if (facts.effectiveUid == 0 || facts.savedUid == 0) {
        return PortPrivilege::SetUid;
    }
    if (!facts.rawio) {
        return PortPrivilege::None;
    }
    // Running a program with file capabilities empties the ambient set, so
    // an ambient CAP_SYS_RAWIO was not given by the program file.
    return facts.rawioAmbient ? PortPrivilege::Ambient : PortPrivilege::FileCapability;
}

namespace {

#if defined(__linux__)
bool QueryUserIds(unsigned& real, unsigned& effective, unsigned& saved) {
    uid_t r = 0, e = 0, s = 0;
    // Read into locals, so the caller's values stay untouched when the call fails.
    if (getresuid(&r, &e, &s) != 0) {
        return false;
    }
    real = r;
    effective = e;
    saved = s;
    return true;
}
#else
bool QueryUserIds(unsigned& real, unsigned& effective, unsigned& saved) {
    // No user ids: nothing comes from the program file.
    real = effective = saved = 1;
    return true;
}
#endif

} // namespace

PrivilegeFacts CurrentPrivilegeFacts() {
    return CurrentPrivilegeFacts(QueryUserIds);
}

PrivilegeFacts CurrentPrivilegeFacts(UserIdQuery query) {
    PrivilegeFacts facts;
    if (!query(facts.realUid, facts.effectiveUid, facts.savedUid)) {
        facts.known = false;
        return facts;
    }
#if defined(__linux__)
    if (cap_t caps = cap_get_proc()) {
        cap_flag_value_t effective = CAP_CLEAR, permitted = CAP_CLEAR;
        cap_get_flag(caps, CAP_SYS_RAWIO, CAP_EFFECTIVE, &effective);
        cap_get_flag(caps, CAP_SYS_RAWIO, CAP_PERMITTED, &permitted);
        // Permitted alone counts, because a process may raise a permitted capability to effective
        // by itself.
        facts.rawio = effective == CAP_SET || permitted == CAP_SET;
        cap_free(caps);
    } else {
        facts.known = false;
    }
    // cap_get_ambient returns -1 on an error, which counts as not ambient. A held capability is
    // then classed as FileCapability, the restricted case.
    facts.rawioAmbient = cap_get_ambient(CAP_SYS_RAWIO) > 0;
#endif
    return facts;
}

bool BasesRestricted(PortPrivilege privilege) {
    return privilege == PortPrivilege::FileCapability || privilege == PortPrivilege::SetUid ||
           privilege == PortPrivilege::Unknown;
}

std::vector<std::uint16_t> AllowedBases(const std::vector<platform::ParallelPort>& listed) {
    std::vector<std::uint16_t> bases(platform::kStandardPortBases.begin(),
                                     platform::kStandardPortBases.end());
    for (const auto& port : listed) {
        bases.push_back(port.base);
    }
    // std::unique drops only neighbouring duplicates, so the sort has to come first. A listed port
    // at 0x378 then appears once, although it is a standard base too.
    std::sort(bases.begin(), bases.end());
    bases.erase(std::unique(bases.begin(), bases.end()), bases.end());
    return bases;
}

void CheckPortBase(const PortOptions& options, PortPrivilege privilege,
                   const std::vector<platform::ParallelPort>& listed) {
    if (options.kind == PortKind::Emulated || !BasesRestricted(privilege)) {
        return;
    }
    const auto allowed = AllowedBases(listed);
    if (std::find(allowed.begin(), allowed.end(), options.base) != allowed.end()) {
        return;
    }
    std::string names;
    for (auto base : allowed) {
        names += (names.empty() ? "" : ", ") + platform::PortText(base);
    }
    const char* source = privilege == PortPrivilege::SetUid ? "has its port access from its "
                                                              "set-user-ID bit"
                         : privilege == PortPrivilege::Unknown
                             ? "cannot read its user ids or capabilities"
                             : "has its port access from its file capabilities";
    throw EPortAccess("The port base " + platform::PortText(options.base) +
                      " is refused: this program " + source +
                      ", so it may only use the parallel ports the system lists and the "
                      "standard bases: " +
                      names + " (root may use any base)");
}

void CheckPortBase(const PortOptions& options) {
    if (options.kind == PortKind::Emulated) {
        return;
    }
    const auto privilege = ClassifyPortPrivilege(CurrentPrivilegeFacts());
    if (BasesRestricted(privilege)) {
        // Here the ports come from the system's own list; the other overload takes them from its
        // caller.
        CheckPortBase(options, privilege, platform::ListParallelPorts());
    }
}

} // namespace zembrit::app
