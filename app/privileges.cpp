/*
 * Gives up the process's user, group and capability privileges on Linux, and does nothing on other
 * systems. DropPrivileges reads the current ids, returns at once when nothing is held, and
 * otherwise settles the target user, the groups and the thread count while the process is still
 * unchanged. The order of the steps after that is fixed, because later ones take away rights that
 * earlier ones need; Verify then reads the state back from the kernel. A failed step throws
 * EPrivilegeDrop through Fail and can leave the drop half done, so the caller must end the
 * process.
 */
#include "app/privileges.h"

#include "app/privileged_base.h"

#if defined(__linux__)
#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <sys/capability.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>
#endif

namespace zembrit::app {

#if defined(__linux__)

namespace {

[[noreturn]] void Fail(const std::string& reason) {
    throw EPrivilegeDrop("Cannot drop privileges: " + reason +
                         "; stopping rather than going on privileged");
}

[[noreturn]] void FailCall(const std::string& call, int error) {
    Fail(call + " failed: " + std::strerror(error));
}

// --- capabilities ----------------------------------------------------------

struct CapFree {
    // cap_t is itself a pointer type, so Caps strips the pointer to name what unique_ptr manages.
    // A null result never reaches this deleter.
    void operator()(cap_t caps) const { cap_free(caps); }
};
using Caps = std::unique_ptr<std::remove_pointer_t<cap_t>, CapFree>;

// Returns a snapshot: a later setresuid or cap_set_proc does not show in it, so Verify takes a new
// one.
Caps CurrentCaps() {
    Caps caps(cap_get_proc());
    if (!caps) {
        FailCall("cap_get_proc", errno);
    }
    return caps;
}

// cap_init gives a state with every flag cleared. HoldsCaps compares with it and ClearCaps
// installs it.
Caps NoCaps() {
    Caps caps(cap_init());
    if (!caps) {
        FailCall("cap_init", errno);
    }
    return caps;
}

// True when any of the effective, permitted and inheritable sets is not empty.
bool HoldsCaps(cap_t caps) {
    return cap_compare(caps, NoCaps().get()) != 0;
}

// For messages only: when the text cannot be made, the error's text stands in for it, so that
// Verify still reports the remaining capabilities.
std::string CapsText(cap_t caps) {
    char* text = cap_to_text(caps, nullptr);
    if (!text) {
        return std::strerror(errno);
    }
    std::string result(text);
    cap_free(text);
    return result;
}

std::string CapName(cap_value_t cap) {
    char* name = cap_to_name(cap);
    if (!name) {
        return std::to_string(cap);
    }
    std::string result(name);
    cap_free(name);
    return result;
}

// The capabilities the running kernel knows: 0 to KnownCaps() - 1.
cap_value_t KnownCaps() {
    return cap_max_bits();
}

// The ambient set is asked for one capability at a time because a cap_t does not hold it, so
// HoldsCaps cannot see it.
bool HoldsAmbient() {
    for (cap_value_t cap = 0; cap < KnownCaps(); ++cap) {
        if (cap_get_ambient(cap) > 0) { // -1: a kernel without the ambient set
            return true;
        }
    }
    return false;
}

// --- user and group ids ----------------------------------------------------

struct Ids {
    uid_t ruid, euid, suid;
    gid_t rgid, egid, sgid;
};

Ids CurrentIds() {
    Ids ids{};
    if (getresuid(&ids.ruid, &ids.euid, &ids.suid) != 0) {
        FailCall("getresuid", errno);
    }
    if (getresgid(&ids.rgid, &ids.egid, &ids.sgid) != 0) {
        FailCall("getresgid", errno);
    }
    return ids;
}

std::string IdsText(unsigned r, unsigned e, unsigned s) {
    return std::to_string(r) + "/" + std::to_string(e) + "/" + std::to_string(s);
}

// One zero among the three user ids is enough: even a saved id of 0 lets the process take user id
// 0 again. A program with a file capability has no such id and is caught by HoldsCaps.
bool Privileged(const Ids& ids) {
    return ids.ruid == 0 || ids.euid == 0 || ids.suid == 0 || HoldsCaps(CurrentCaps().get()) ||
           HoldsAmbient();
}

// An id from the environment: decimal digits only, below the invalid id -1.
template <typename Id> Id ParseId(const char* name, const char* text) {
    const std::string_view digits(text);
    // With at most ten digits stoull cannot overflow, and it is not called on a text that fails
    // this test. For a 32-bit id "4294967294" is the largest accepted value; "4294967295" equals
    // Id(-1), which setresuid and setresgid take as "leave unchanged", so it is refused.
    const bool allDigits =
        !digits.empty() && digits.size() <= 10 &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    const unsigned long long value = allDigits ? std::stoull(std::string(digits)) : 0;
    if (!allDigits || value >= static_cast<Id>(-1)) {
        Fail(std::string(name) + "='" + text + "' is no valid id");
    }
    return static_cast<Id>(value);
}

struct User {
    uid_t uid;
    gid_t gid;
    bool invokedSudo; // else the real user of a set-user-ID-root program
};

// The user the process returns to, if any. Raises before anything changed
// when the sudo variables are unusable.
std::optional<User> UserToBecome(const Ids& ids) {
    // The sudo variables are read only when the real user id is 0, so they have no say in a
    // set-user-ID program.
    if (ids.ruid == 0) {
        const char* sudoUid = std::getenv("SUDO_UID");
        const char* sudoGid = std::getenv("SUDO_GID");
        if (!sudoUid && !sudoGid) {
            return std::nullopt; // genuine root: no other user to become
        }
        if (!sudoUid || !sudoGid) {
            Fail(std::string("only ") + (sudoUid ? "SUDO_UID" : "SUDO_GID") +
                 " is set, so the user who ran sudo is not known");
        }
        // Both variables are parsed before the test for user id 0, so a malformed SUDO_GID stops
        // the program even when root ran sudo.
        const User user{ParseId<uid_t>("SUDO_UID", sudoUid), ParseId<gid_t>("SUDO_GID", sudoGid),
                        true};
        if (user.uid == 0) {
            return std::nullopt; // root ran sudo: root it stays
        }
        return user;
    }
    // With real, effective and saved user ids 1000/0/0, the process returns to user 1000 and its
    // real group. Ids such as 1000/1000/1000 with capabilities fall through: there is no user to
    // change to, only capabilities to clear.
    if (ids.euid == 0 || ids.suid == 0) {
        return User{ids.ruid, ids.rgid, false};
    }
    return std::nullopt;
}

struct Account {
    std::string name;
    std::string home;
};

std::optional<Account> LookUpAccount(uid_t uid) {
    constexpr std::size_t kLargestBuffer = 1 << 20;
    std::vector<char> buffer(4096);
    passwd entry{};
    passwd* found = nullptr;
    int error;
    // ERANGE means the buffer is too small for the entry, so it doubles from 4096 bytes up to 1
    // MiB. An entry that does not fit even then counts as unknown, like any other lookup error.
    while ((error = getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < kLargestBuffer) {
        buffer.resize(buffer.size() * 2);
    }
    if (error != 0 || !found) {
        return std::nullopt; // unknown: the groups shrink to SUDO_GID alone
    }
    // The fields of `entry` point into `buffer`, so they are copied into strings before the buffer
    // goes.
    return Account{entry.pw_name, entry.pw_dir};
}

// The user's groups with `gid`; just `gid` for a user without an account.
std::vector<gid_t> GroupsOf(const std::optional<Account>& account, gid_t gid) {
    if (!account) {
        return {gid};
    }
    std::vector<gid_t> groups(32);
    int count = static_cast<int>(groups.size());
    // When the array is too small, getgrouplist returns -1 and puts the needed number in `count`.
    // A user with 40 groups fails at 32, and the second call succeeds with 40. A failure that asks
    // for no more room would repeat forever, so it ends in Fail.
    while (getgrouplist(account->name.c_str(), gid, groups.data(), &count) < 0) {
        if (static_cast<std::size_t>(count) <= groups.size()) {
            Fail("the groups of user " + account->name + " cannot be listed");
        }
        groups.resize(static_cast<std::size_t>(count));
    }
    groups.resize(static_cast<std::size_t>(count));
    return groups;
}

// Lets Verify compare group lists as sets, since neither order nor repeats matter: {1000, 27,
// 1000} becomes {27, 1000}.
std::vector<gid_t> SortedUnique(std::vector<gid_t> groups) {
    std::sort(groups.begin(), groups.end());
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    return groups;
}

std::vector<gid_t> CurrentGroups() {
    const int count = getgroups(0, nullptr);
    if (count < 0) {
        FailCall("getgroups", errno);
    }
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    // A size of 0 only asks for the number of groups, so the second call is skipped for an empty
    // list. A different number from the second call is treated as a failure.
    if (count > 0 && getgroups(count, groups.data()) != count) {
        FailCall("getgroups", errno);
    }
    return groups;
}

// --- the steps -------------------------------------------------------------

std::size_t ThreadCount() {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) {
        FailCall("counting the threads in /proc/self/task", errno);
    }
    std::size_t count = 0;
    while (const dirent* entry = readdir(tasks)) {
        // "." and ".." are skipped; every other entry is one thread, so a process with a single
        // thread gives 1.
        count += entry->d_name[0] != '.';
    }
    closedir(tasks);
    return count;
}

// Setting the flag needs no privilege and cannot be undone, and child processes and executed
// programs inherit it.
void SetNoNewPrivs() {
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        FailCall("prctl(PR_SET_NO_NEW_PRIVS)", errno);
    }
}

void ClearAmbient() {
    // EINVAL: a kernel without the ambient set (before 4.3), so none is held.
    if (prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0 && errno != EINVAL) {
        FailCall("prctl(PR_CAP_AMBIENT_CLEAR_ALL)", errno);
    }
}

// Empties the bounding set; false when the process may not (no CAP_SETPCAP),
// where no_new_privs alone keeps an exec from granting anything.
bool EmptyBoundingSet() {
    cap_flag_value_t setpcap = CAP_CLEAR;
    // Dropping from the bounding set needs CAP_SETPCAP in the effective set; having it only in the
    // permitted set is not enough.
    if (cap_get_flag(CurrentCaps().get(), CAP_SETPCAP, CAP_EFFECTIVE, &setpcap) != 0) {
        FailCall("cap_get_flag", errno);
    }
    if (setpcap != CAP_SET) {
        return false;
    }
    for (cap_value_t cap = 0; cap < KnownCaps(); ++cap) {
        if (cap_drop_bound(cap) != 0) {
            FailCall("dropping " + CapName(cap) + " from the bounding set", errno);
        }
    }
    return true;
}

// Groups first, user last: changing the groups needs the root user id.
void BecomeUser(const User& user, const std::vector<gid_t>& groups) {
    // A set-user-ID program already runs with its caller's supplementary groups, because exec
    // leaves them alone. Under sudo they are root's and must be replaced.
    if (user.invokedSudo && setgroups(groups.size(), groups.data()) != 0) {
        FailCall("setgroups", errno);
    }
    if (setresgid(user.gid, user.gid, user.gid) != 0) {
        FailCall("setresgid(" + std::to_string(user.gid) + ")", errno);
    }
    // All three ids are set at once. A saved id left at 0 would let the process become root again.
    if (setresuid(user.uid, user.uid, user.uid) != 0) {
        FailCall("setresuid(" + std::to_string(user.uid) + ")", errno);
    }
}

// Where no user id changes (genuine root, a file capability), this is the step that empties the
// sets. After BecomeUser it also removes inheritable capabilities, which a change of user id does
// not clear. Giving up capabilities needs no privilege, so it can come last.
void ClearCaps() {
    if (cap_set_proc(NoCaps().get()) != 0) {
        FailCall("cap_set_proc (clearing every capability)", errno);
    }
}

// Asks the kernel for the resulting state instead of relying on the return values of the steps.
// Without a user the ids are not checked, since they stay as they were.
void Verify(const std::optional<User>& user, const std::vector<gid_t>& groups,
            bool boundingEmptied) {
    const Ids ids = CurrentIds();
    if (user) {
        if (ids.ruid != user->uid || ids.euid != user->uid || ids.suid != user->uid ||
            user->uid == 0) {
            Fail("the user ids are " + IdsText(ids.ruid, ids.euid, ids.suid) + " instead of " +
                 std::to_string(user->uid));
        }
        if (ids.rgid != user->gid || ids.egid != user->gid || ids.sgid != user->gid) {
            Fail("the group ids are " + IdsText(ids.rgid, ids.egid, ids.sgid) + " instead of " +
                 std::to_string(user->gid));
        }
        if (user->invokedSudo && SortedUnique(CurrentGroups()) != SortedUnique(groups)) {
            Fail("the supplementary groups are not those of user " + std::to_string(user->uid));
        }
    }
    const Caps caps = CurrentCaps();
    if (HoldsCaps(caps.get())) {
        Fail("capabilities remain: " + CapsText(caps.get()));
    }
    if (HoldsAmbient()) {
        Fail("ambient capabilities remain");
    }
    // The loop does not run when EmptyBoundingSet returned false, because the set is then still
    // filled. An error from cap_get_bound (-1) counts as remaining.
    for (cap_value_t cap = 0; boundingEmptied && cap < KnownCaps(); ++cap) {
        if (cap_get_bound(cap) != 0) {
            Fail(CapName(cap) + " remains in the bounding set");
        }
    }
    if (prctl(PR_GET_NO_NEW_PRIVS, 0, 0, 0, 0) != 1) {
        Fail("no_new_privs is not set");
    }
}

// The variables sudo set for root now name the user.
void SetUserEnvironment(const Account& account) {
    const auto set = [](const char* name, const std::string& value) {
        if (setenv(name, value.c_str(), 1) != 0) {
            FailCall(std::string("setenv ") + name, errno);
        }
    };
    set("HOME", account.home);
    set("USER", account.name);
    set("LOGNAME", account.name);
}

} // namespace

PrivilegeDrop DropPrivileges() {
    const Ids ids = CurrentIds();
    // Comes before the thread check, so an unprivileged process may call this with several threads
    // running.
    if (!Privileged(ids)) {
        return PrivilegeDrop::NothingHeld;
    }
    // Everything that can fail without changing the process comes first.
    const auto user = UserToBecome(ids);
    std::optional<Account> account;
    std::vector<gid_t> groups;
    if (user) {
        account = LookUpAccount(user->uid);
        groups = GroupsOf(account, user->gid);
    }
    // The capability and prctl steps act on the calling thread alone, so a second thread would
    // keep what it holds.
    if (const auto threads = ThreadCount(); threads != 1) {
        Fail("the process has " + std::to_string(threads) +
             " threads, and capabilities belong to each thread; drop them before a second "
             "thread starts");
    }

    SetNoNewPrivs();
    ClearAmbient();
    const bool boundingEmptied = EmptyBoundingSet(); // needs CAP_SETPCAP, so before the rest
    if (user) {
        BecomeUser(*user, groups);
    }
    ClearCaps();
    Verify(user, groups, boundingEmptied);
    // Without an account there is no name or home to set, so the variables stay as they are. A
    // set-user-ID program keeps its caller's environment.
    if (user && user->invokedSudo && account) {
        SetUserEnvironment(*account);
    }
    return user ? PrivilegeDrop::ReturnedToUser : PrivilegeDrop::CapabilitiesCleared;
}

#else

PrivilegeDrop DropPrivileges() {
    return PrivilegeDrop::NothingHeld;
}

#endif

OpenedMachine OpenPortAndDropPrivileges(const PortOptions& options, platform::PauseHandler pause,
                                        platform::DeviceOpener opener) {
    CheckPortBase(options); // a refused base: before the port is opened
    auto opened = OpenMachine(options, std::move(pause), std::move(opener));
    // A failed drop throws here, so `opened` is destroyed on the way out and the caller never gets
    // a machine.
    DropPrivileges();
    return opened;
}

} // namespace zembrit::app
