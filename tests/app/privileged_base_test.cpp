// The bases a program privileged by its file may be aimed at: where the
// privilege comes from (decided from the process's facts, and read from real
// processes made in forked children), and which bases each may use.
#include "app/privileged_base.h"
#include "platform/exception.h"
#include "tests/support/as_nobody.h"
#include "tests/support/case_table.h"
#include "tests/support/in_child.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>

namespace zembrit::app {
namespace {

using zembrit::test::PrintTo;

// Stands for an ordinary user. What counts for the rows is that it isn't 0.
constexpr unsigned kUser = 1000;

// `facts` starts with three user ids, followed by flags. `restricted` is kept beside the expected
// source, so that a row pins both the classification and what follows from it.
struct FactsCase {
    const char* name;
    PrivilegeFacts facts;
    PortPrivilege privilege;
    bool restricted;
};

class PrivilegeSource : public ::testing::TestWithParam<FactsCase> {};

TEST_P(PrivilegeSource, DecidesWhetherTheBasesAreHeld) {
    const auto& c = GetParam();
    EXPECT_EQ(ClassifyPortPrivilege(c.facts), c.privilege);
    EXPECT_EQ(BasesRestricted(c.privilege), c.restricted);
}

// A first id of 0 means root whatever the other two are. If the first is not 0, a 0 in the second
// or only in the third is enough for SetUid. With no 0 at all the flags decide, and the ambient
// flag is what lifts the restriction from a capability.
INSTANTIATE_TEST_SUITE_P(
    Facts, PrivilegeSource,
    ::testing::Values(
        FactsCase{"RootOrSudo", {0, 0, 0, true, false}, PortPrivilege::Root, false},
        FactsCase{"RootWithAnyIds", {0, kUser, kUser, false, false}, PortPrivilege::Root, false},
        FactsCase{"SetUidRoot", {kUser, 0, 0, true, false}, PortPrivilege::SetUid, true},
        FactsCase{
            "SetUidRootSavedOnly", {kUser, kUser, 0, false, false}, PortPrivilege::SetUid, true},
        FactsCase{"FileCapability",
                  {kUser, kUser, kUser, true, false},
                  PortPrivilege::FileCapability,
                  true},
        FactsCase{
            "AmbientFromRoot", {kUser, kUser, kUser, true, true}, PortPrivilege::Ambient, false},
        FactsCase{"NoPrivilege", {kUser, kUser, kUser, false, false}, PortPrivilege::None, false},
        // Unread ids are zeros: never taken for root.
        FactsCase{"FactsUnknown", {0, 0, 0, false, false, false}, PortPrivilege::Unknown, true}),
    zembrit::test::CaseName{});

// --- which bases ---------------------------------------------------------------

const std::vector<platform::ParallelPort> kListed = {{0xD010, 0xD017, "parport1"}};

// The listed ports are passed in, so the ports of the machine running the test have no influence.
// An empty result means that the base was accepted.
std::string Refusal(const PortOptions& options, PortPrivilege privilege) {
    try {
        CheckPortBase(options, privilege, kListed);
        return "";
    } catch (const EPortAccess& e) {
        return e.Message();
    }
}

TEST(PortBaseUnderPrivilege, FileCapabilityAndSetUidTakeOnlyListedAndStandardBases) {
    for (auto privilege : {PortPrivilege::FileCapability, PortPrivilege::SetUid}) {
        for (auto kind : {PortKind::Direct, PortKind::DevPort}) {
            // The first three are standard bases; 0xD010 is accepted only because kListed has it.
            for (std::uint16_t base : {0x378, 0x278, 0x3BC, 0xD010}) {
                EXPECT_EQ(Refusal({kind, base}, privilege), "") << base;
            }
            // 0x379 and 0xD011 are one above an accepted base and lie within that port's
            // registers. They are refused all the same, since the base itself has to match and
            // falling inside a range isn't enough.
            for (std::uint16_t base : {0x64, 0x379, 0xD011, 0x0}) {
                EXPECT_NE(Refusal({kind, base}, privilege), "") << base;
            }
        }
    }
    // The bases in the message are the standard ones and the listed one merged in rising order.
    EXPECT_EQ(Refusal({PortKind::Direct, 0x64}, PortPrivilege::FileCapability),
              "The port base 0x64 is refused: this program has its port access from its file "
              "capabilities, so it may only use the parallel ports the system lists and the "
              "standard bases: 0x278, 0x378, 0x3BC, 0xD010 (root may use any base)");
    // The stated cause must follow the privilege: the set-user-ID bit here, file capabilities
    // above.
    EXPECT_NE(Refusal({PortKind::DevPort, 0x64}, PortPrivilege::SetUid).find("set-user-ID bit"),
              std::string::npos);
}

TEST(PortBaseUnderPrivilege, UserIdsThatCannotBeReadHoldTheProcessToTheListedBases) {
    // The reader of the ids is handed in, so a failed read can be tested without a process in
    // which it really fails.
    const auto facts = CurrentPrivilegeFacts([](unsigned&, unsigned&, unsigned&) { return false; });
    EXPECT_FALSE(facts.known);
    const auto privilege = ClassifyPortPrivilege(facts);
    EXPECT_EQ(privilege, PortPrivilege::Unknown);
    EXPECT_EQ(Refusal({PortKind::Direct, 0x64}, privilege),
              "The port base 0x64 is refused: this program cannot read its user ids or "
              "capabilities, so it may only use the parallel ports the system lists and the "
              "standard bases: 0x278, 0x378, 0x3BC, 0xD010 (root may use any base)");
    // Not knowing the ids narrows the choice of bases but doesn't forbid the hardware: a standard
    // base still passes.
    EXPECT_EQ(Refusal({PortKind::DevPort, 0x378}, privilege), "");
    // Ids that can be read are taken as they are.
    const auto root = CurrentPrivilegeFacts([](unsigned& r, unsigned& e, unsigned& s) {
        // All three ids are 0, but this time the reader reports success, and that alone makes them
        // count as root.
        r = e = s = 0;
        return true;
    });
    EXPECT_TRUE(root.known);
    EXPECT_EQ(ClassifyPortPrivilege(root), PortPrivilege::Root);
}

TEST(PortBaseUnderPrivilege, RootAmbientUnprivilegedAndTheEmulatedUnitTakeAnyBase) {
    for (auto privilege : {PortPrivilege::Root, PortPrivilege::Ambient, PortPrivilege::None}) {
        // 0x64 is refused to the restricted sources above, so its acceptance here comes from the
        // privilege and not from the base.
        EXPECT_EQ(Refusal({PortKind::Direct, 0x64}, privilege), "");
        EXPECT_EQ(Refusal({PortKind::DevPort, 0xFFFD}, privilege), "");
    }
    // The same privilege and base are refused for PortKind::Direct. The emulated kind is exempt
    // because it touches no hardware.
    EXPECT_EQ(Refusal({PortKind::Emulated, 0x64}, PortPrivilege::FileCapability), "");
}

// --- real processes ------------------------------------------------------------

struct ProcessCase {
    const char* name;
    // Runs in the child and changes that process's ids or capabilities. The test process itself
    // keeps its own.
    std::function<void()> setUp;
    PortPrivilege privilege;
};

class ProcessPrivilege : public ::testing::TestWithParam<ProcessCase> {};

TEST_P(ProcessPrivilege, IsReadFromTheProcess) {
    // Only a process that starts as root can give itself the ids and capabilities these cases
    // need, so elsewhere they are skipped and not failed.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making these processes needs root";
    }
    const auto result = test::RunInChild([&] {
        // The process must be changed before its facts are read; the other way round each case
        // would report the parent's privilege.
        GetParam().setUp();
        // The child can return only text, so the enumerator travels as its number and is compared
        // in that form.
        return std::to_string(static_cast<int>(ClassifyPortPrivilege(CurrentPrivilegeFacts())));
    });
    // Tells a child that broke down from one that reported the wrong privilege, and stops before
    // the comparison with the child's own text shown.
    ASSERT_FALSE(test::ChildFailed(result)) << result;
    EXPECT_EQ(result, std::to_string(static_cast<int>(GetParam().privilege)));
}

// The Root case changes nothing and relies on the child inheriting the root ids of the test
// process.
INSTANTIATE_TEST_SUITE_P(
    Processes, ProcessPrivilege,
    ::testing::Values(
        ProcessCase{"Root", [] {}, PortPrivilege::Root},
        ProcessCase{"FileCapability", [] { test::BecomeNobody(test::RawIoHeld::FileCapability); },
                    PortPrivilege::FileCapability},
        ProcessCase{"AmbientCapability", [] { test::BecomeNobody(test::RawIoHeld::Ambient); },
                    PortPrivilege::Ambient},
        ProcessCase{"SetUidRoot", test::BecomeSetUidRootRunByNobody, PortPrivilege::SetUid},
        ProcessCase{"Unprivileged", [] { test::BecomeNobody(test::RawIoHeld::None); },
                    PortPrivilege::None}),
    zembrit::test::CaseName{});

} // namespace
} // namespace zembrit::app
