// Dropping every privilege once the port is open. The drop cannot be undone,
// so each case runs in a forked child: the child makes itself the process of
// the case (started through sudo, genuine root, a file capability, no
// privilege at all), opens a backend and drops, then reports what it still
// holds and whether it can get root back.
#include "app/privileges.h"
#include "emulator/emulated_port.h"
#include "platform/backends/devport_port.h"
#include "platform/backends/direct_port.h"
#include "platform/machine.h"
#include "tests/support/as_nobody.h"
#include "tests/support/case_table.h"
#include "tests/support/in_child.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/capability.h>
#include <sys/io.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace zembrit::app {
namespace {

using zembrit::test::PrintTo;

using test::kNobody;
using test::kNoGroup;
constexpr std::uint16_t kBase = 0xD010;

// What the child holds after the drop; plain, so it crosses the pipe as bytes.
struct Held {
    bool raised = false;  // EPrivilegeDrop came out
    char error[512] = {}; // its message
    int outcome = -1;     // DropPrivileges' PrivilegeDrop, when called alone
    uid_t uid[3] = {};    // real, effective, saved
    gid_t gid[3] = {};
    int groupCount = 0;
    gid_t groups[64] = {};
    bool effective = false, permitted = false, inheritable = false, ambient = false;
    bool rawioEffective = false;
    int rawioBound = -1; // cap_get_bound(CAP_SYS_RAWIO)
    int noNewPrivs = -1;
    char home[256] = {};
    char port[16] = {};      // the installed backend
    unsigned portBase = 0;   // the base of new links
    int setuidRootError = 0; // errno of setuid(0), 0 when it went through
    bool capsAfterSetuidRoot = false;
    int iopermError = 0; // errno of asking ioperm afterwards, 0 when granted
};

// A set-up step that fails makes the child report CHILD FAILED.
void Require(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error(what + ": " + std::strerror(errno));
    }
}

bool AnyInSet(cap_t caps, cap_flag_t flag) {
    for (cap_value_t cap = 0; cap < cap_max_bits(); ++cap) {
        cap_flag_value_t value = CAP_CLEAR;
        cap_get_flag(caps, cap, flag, &value);
        if (value == CAP_SET) {
            return true;
        }
    }
    return false;
}

template <std::size_t N> void CopyText(char (&to)[N], const std::string& text) {
    std::snprintf(to, N, "%s", text.c_str());
}

std::string InstalledBackend() {
    auto& port = platform::ChosenMachine().GetPort();
    if (dynamic_cast<emulator::EmulatedPort*>(&port)) {
        return "emulated";
    }
    if (dynamic_cast<platform::DirectPort*>(&port)) {
        return "direct";
    }
    if (dynamic_cast<platform::DevPortPort*>(&port)) {
        return "devport";
    }
    return "other";
}

// Records the process's state, then (irreversibly) tries to get root back.
Held Observe(Held held) {
    getresuid(&held.uid[0], &held.uid[1], &held.uid[2]);
    getresgid(&held.gid[0], &held.gid[1], &held.gid[2]);
    held.groupCount = getgroups(64, held.groups);
    cap_t caps = cap_get_proc();
    Require(caps != nullptr, "cap_get_proc");
    held.effective = AnyInSet(caps, CAP_EFFECTIVE);
    held.permitted = AnyInSet(caps, CAP_PERMITTED);
    held.inheritable = AnyInSet(caps, CAP_INHERITABLE);
    cap_flag_value_t rawio = CAP_CLEAR;
    cap_get_flag(caps, CAP_SYS_RAWIO, CAP_EFFECTIVE, &rawio);
    held.rawioEffective = rawio == CAP_SET;
    cap_free(caps);
    for (cap_value_t cap = 0; cap < cap_max_bits(); ++cap) {
        held.ambient = held.ambient || cap_get_ambient(cap) > 0;
    }
    held.rawioBound = cap_get_bound(CAP_SYS_RAWIO);
    held.noNewPrivs = prctl(PR_GET_NO_NEW_PRIVS, 0, 0, 0, 0);
    const char* home = std::getenv("HOME");
    CopyText(held.home, home ? home : "");
    CopyText(held.port, InstalledBackend());
    held.portBase = platform::ChosenMachine().GetPort().Base();

    held.setuidRootError = ::setuid(0) == 0 ? 0 : errno;
    caps = cap_get_proc();
    Require(caps != nullptr, "cap_get_proc");
    held.capsAfterSetuidRoot = AnyInSet(caps, CAP_EFFECTIVE) || AnyInSet(caps, CAP_PERMITTED);
    cap_free(caps);
    // Asks for permission only; no port instruction runs.
    held.iopermError = ioperm(kBase, 3, 1) == 0 ? 0 : errno;
    return held;
}

// Runs `setUp`, then `drop` (which raises EPrivilegeDrop or fills in its
// outcome), all in a child; returns what the child then held.
Held RunInChildAndObserve(const std::function<void()>& setUp,
                          const std::function<void(Held&)>& drop) {
    const auto bytes = test::RunInChild([&]() -> std::string {
        setUp();
        Held held;
        try {
            drop(held);
        } catch (const EPrivilegeDrop& e) {
            held.raised = true;
            CopyText(held.error, e.Message());
        }
        return test::RecordBytes(Observe(held));
    });
    Held held;
    if (!test::ParseRecord(bytes, held)) {
        ADD_FAILURE() << bytes;
    }
    return held;
}

// Opens the backend of `kind` at kBase through the start-up and drops.
Held RunDrop(const std::function<void()>& setUp, PortKind kind) {
    OpenedMachine opened; // the child's, installed until it is observed
    std::optional<platform::ScopedMachine> installed;
    return RunInChildAndObserve(setUp, [&](Held&) {
        opened = OpenPortAndDropPrivileges({kind, kBase});
        installed.emplace(*opened.machine);
    });
}

// As RunDrop, with DropPrivileges' own outcome and no backend.
Held RunDropOnly(const std::function<void()>& setUp) {
    std::optional<platform::ScopedMachine> installed; // until the child is observed
    return RunInChildAndObserve(setUp, [&](Held& held) {
        installed.emplace(
            std::make_unique<platform::Machine>(std::make_unique<emulator::EmulatedPort>(
                std::make_shared<emulator::RemoteUnit>(), kBase)));
        held.outcome = static_cast<int>(DropPrivileges());
    });
}

bool IsRoot() {
    return ::geteuid() == 0;
}

// --- set-ups of the child ----------------------------------------------------

void Environment(const char* uid, const char* gid) {
    for (const auto& [name, value] : {std::pair{"SUDO_UID", uid}, std::pair{"SUDO_GID", gid}}) {
        Require(value ? setenv(name, value, 1) == 0 : unsetenv(name) == 0, name);
    }
    Require(setenv("HOME", "/root", 1) == 0, "HOME");
}

// Started through sudo by nobody.
void SudoByNobody() {
    Environment("65534", "65534");
}

// Root itself, no sudo.
void GenuineRoot() {
    Environment(nullptr, nullptr);
}

// Root ran sudo.
void SudoByRoot() {
    Environment("0", "0");
}

// Nobody running a program given `setcap cap_sys_rawio+ep`: the user stays,
// CAP_SYS_RAWIO is effective and permitted. sudo's variables left over from
// somewhere else do not count for a user that is not root.
void FileCapability() {
    test::BecomeNobody(test::RawIoHeld::FileCapability);
    Environment("1000", "1000");
}

// A set-user-ID-root program run by nobody: real user nobody, effective and
// saved user root, with root's capabilities.
void SetUidRootProgram() {
    Environment(nullptr, nullptr);
    test::BecomeSetUidRootRunByNobody();
}

// Nobody with nothing; sudo's variables, even broken ones, are not read.
void Unprivileged() {
    test::BecomeNobody(test::RawIoHeld::None);
    Environment("not a number", nullptr);
}

std::vector<gid_t> GroupsOfNobody() {
    const passwd* entry = getpwuid(kNobody);
    if (!entry) {
        return {kNoGroup};
    }
    std::vector<gid_t> groups(64);
    int count = static_cast<int>(groups.size());
    if (getgrouplist(entry->pw_name, kNoGroup, groups.data(), &count) < 0) {
        return {};
    }
    groups.resize(static_cast<std::size_t>(count));
    std::sort(groups.begin(), groups.end());
    return groups;
}

std::string HomeOfNobody() {
    const passwd* entry = getpwuid(kNobody);
    return entry ? entry->pw_dir : "/root";
}

// --- the processes that drop -------------------------------------------------

struct DropCase {
    const char* name;
    std::function<void()> setUp;
    PortKind kind;
    PrivilegeDrop outcome;
    uid_t uid;
    gid_t gid;
    bool sudoUser;          // groups and HOME become those of nobody
    bool rawioLeftBounding; // no CAP_SETPCAP to empty the bounding set
};

class Drop : public ::testing::TestWithParam<DropCase> {};

TEST_P(Drop, LeavesNoWayBackToRoot) {
    const auto& c = GetParam();
    if (!IsRoot()) {
        GTEST_SKIP() << "making these processes needs root";
    }
    const Held held = RunDropOnly(c.setUp);
    ASSERT_FALSE(held.raised) << held.error;
    ASSERT_EQ(held.outcome, static_cast<int>(c.outcome));
    EXPECT_EQ(std::vector<uid_t>(held.uid, held.uid + 3), std::vector<uid_t>(3, c.uid));
    EXPECT_EQ(std::vector<gid_t>(held.gid, held.gid + 3), std::vector<gid_t>(3, c.gid));
    EXPECT_FALSE(held.effective);
    EXPECT_FALSE(held.permitted);
    EXPECT_FALSE(held.inheritable);
    EXPECT_FALSE(held.ambient);
    EXPECT_EQ(held.rawioBound, c.rawioLeftBounding ? 1 : 0);
    if (c.outcome == PrivilegeDrop::NothingHeld) {
        EXPECT_EQ(held.noNewPrivs, 0) << "nothing was changed";
    } else {
        EXPECT_EQ(held.noNewPrivs, 1) << "no exec may grant privileges again";
    }
    if (c.sudoUser) {
        std::vector<gid_t> groups(held.groups, held.groups + std::max(held.groupCount, 0));
        std::sort(groups.begin(), groups.end());
        EXPECT_EQ(groups, GroupsOfNobody());
        EXPECT_EQ(held.home, HomeOfNobody());
    } else {
        EXPECT_STREQ(held.home, "/root") << "HOME is left alone";
    }

    // Root cannot be had back: a user stays without capabilities after
    // setuid(0) fails; root that stays user 0 gains none from it either.
    EXPECT_EQ(held.setuidRootError, c.uid == 0 ? 0 : EPERM);
    EXPECT_FALSE(held.capsAfterSetuidRoot);
    EXPECT_TRUE(held.iopermError == EPERM || held.iopermError == ENOSYS)
        << "ioperm answered " << std::strerror(held.iopermError);
}

INSTANTIATE_TEST_SUITE_P(
    Processes, Drop,
    ::testing::Values(DropCase{"SudoByNobody", SudoByNobody, PortKind::Emulated,
                               PrivilegeDrop::ReturnedToUser, kNobody, kNoGroup, true, false},
                      DropCase{"GenuineRoot", GenuineRoot, PortKind::Emulated,
                               PrivilegeDrop::CapabilitiesCleared, 0, 0, false, false},
                      DropCase{"SudoByRoot", SudoByRoot, PortKind::Emulated,
                               PrivilegeDrop::CapabilitiesCleared, 0, 0, false, false},
                      DropCase{"FileCapability", FileCapability, PortKind::Emulated,
                               PrivilegeDrop::CapabilitiesCleared, kNobody, kNoGroup, false, true},
                      DropCase{"SetUidRootProgram", SetUidRootProgram, PortKind::Emulated,
                               PrivilegeDrop::ReturnedToUser, kNobody, kNoGroup, false, false},
                      DropCase{"Unprivileged", Unprivileged, PortKind::Emulated,
                               PrivilegeDrop::NothingHeld, kNobody, kNoGroup, false, true}),
    zembrit::test::CaseName{});

// --- the start-up: open, install, drop ---------------------------------------

class StartUp : public ::testing::TestWithParam<PortKind> {};

TEST_P(StartUp, InstallsTheBackendAndReturnsToTheUserOfSudo) {
    if (!IsRoot()) {
        GTEST_SKIP() << "making a process started through sudo needs root";
    }
    const Held held = RunDrop(SudoByNobody, GetParam());
    ASSERT_FALSE(held.raised) << held.error;
    EXPECT_EQ(held.port, PortKindName(GetParam()));
    EXPECT_EQ(held.portBase, kBase);
    EXPECT_EQ(std::vector<uid_t>(held.uid, held.uid + 3), std::vector<uid_t>(3, kNobody));
    EXPECT_FALSE(held.effective || held.permitted || held.inheritable);
    EXPECT_EQ(held.setuidRootError, EPERM);
}

INSTANTIATE_TEST_SUITE_P(Backends, StartUp,
                         ::testing::Values(PortKind::Emulated, PortKind::Direct, PortKind::DevPort),
                         [](const auto& info) { return std::string(PortKindName(info.param)); });

// --- refusals: nothing is changed --------------------------------------------

struct RefusalCase {
    const char* name;
    std::function<void()> setUp;
    const char* reason;
};

class DropRefused : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(DropRefused, RaisesBeforeChangingAnything) {
    const auto& c = GetParam();
    if (!IsRoot()) {
        GTEST_SKIP() << "making these processes needs root";
    }
    const Held held = RunDropOnly(c.setUp);
    ASSERT_TRUE(held.raised) << "the drop went through";
    const std::string message = held.error;
    EXPECT_EQ(message.rfind("Cannot drop privileges: ", 0), 0u) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_NE(message.find("stopping rather than going on privileged"), std::string::npos);
    EXPECT_EQ(std::vector<uid_t>(held.uid, held.uid + 3), std::vector<uid_t>(3, 0));
    EXPECT_TRUE(held.rawioEffective);
    EXPECT_EQ(held.rawioBound, 1);
    EXPECT_EQ(held.noNewPrivs, 0);
}

// A second thread that lives until the child ends.
void SecondThread() {
    GenuineRoot();
    std::thread([] { ::pause(); }).detach();
}

INSTANTIATE_TEST_SUITE_P(
    Processes, DropRefused,
    ::testing::Values(RefusalCase{"UserIdNotANumber", [] { Environment("nobody", "65534"); },
                                  "SUDO_UID='nobody' is no valid id"},
                      RefusalCase{"EmptyUserId", [] { Environment("", "65534"); },
                                  "SUDO_UID='' is no valid id"},
                      RefusalCase{"NegativeUserId", [] { Environment("-2", "65534"); },
                                  "SUDO_UID='-2' is no valid id"},
                      RefusalCase{"InvalidUserId", [] { Environment("4294967295", "65534"); },
                                  "SUDO_UID='4294967295' is no valid id"},
                      RefusalCase{"UserIdTooLong", [] { Environment("00000000065534", "65534"); },
                                  "SUDO_UID='00000000065534' is no valid id"},
                      RefusalCase{"TrailingBlank", [] { Environment("65534", "65534 "); },
                                  "SUDO_GID='65534 ' is no valid id"},
                      RefusalCase{"UserIdWithoutGroupId", [] { Environment("65534", nullptr); },
                                  "only SUDO_UID is set"},
                      RefusalCase{"GroupIdWithoutUserId", [] { Environment(nullptr, "65534"); },
                                  "only SUDO_GID is set"},
                      RefusalCase{"TwoThreads", SecondThread, "the process has 2 threads"}),
    zembrit::test::CaseName{});

// --- what the port keeps -----------------------------------------------------

// /dev/port is checked for CAP_SYS_RAWIO when it is opened, never on a read
// or write; a root-only file stands in for it, so that only the descriptor
// opened before the drop can reach it afterwards.
TEST(DropPrivileges, TheDescriptorOpenedBeforeTheDropStaysUsable) {
    if (!IsRoot()) {
        GTEST_SKIP() << "a file only root may open needs root";
    }
    const test::TempFolder folder;
    const auto path = folder / "root-only";
    std::ofstream(path).flush();
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write);
    const auto result = test::RunInChild([&]() -> std::string {
        platform::DevPortPort port(0x378, path.string());
        SudoByNobody();
        DropPrivileges();
        port.Write(0x37A, 0x5A);
        const int value = port.Read(0x37A);
        const int reopen = ::open(path.c_str(), O_RDWR);
        const int reopenError = reopen < 0 ? errno : 0;
        return std::to_string(value) + " " + std::to_string(reopenError);
    });
    EXPECT_EQ(result, "90 " + std::to_string(EACCES))
        << "the byte went through the old descriptor; a new open is refused";
}

TEST(DropPrivileges, NothingToDropWhenNoPrivilegeIsHeld) {
    if (IsRoot()) {
        // The root case is covered by Drop/Unprivileged, made in a child.
        GTEST_SKIP() << "this runs as root";
    }
    EXPECT_EQ(DropPrivileges(), PrivilegeDrop::NothingHeld);
    EXPECT_EQ(prctl(PR_GET_NO_NEW_PRIVS, 0, 0, 0, 0), 0);
}

} // namespace
} // namespace zembrit::app
