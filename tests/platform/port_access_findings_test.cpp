// What Windows' registry shows about a refused port driver, as the refusal
// says it: each of Memory Integrity, the vulnerable-driver blocklist and
// InpOut's service on its own and together, values that cannot be read, the
// service's name on 32-bit Windows, and GIVEIO on 64-bit Windows and under
// Memory Integrity.
#include "platform/discovery/port_access_findings.h"
#include "tests/support/case_table.h"

#include <gtest/gtest.h>

#include <string>

namespace zembrit::platform {
namespace {

using zembrit::test::PrintTo;

// Sets the kind along with the value: a number alone would leave the default kind, which the cases
// use as an absent value.
RegistryNumber Number(std::uint32_t value) {
    RegistryNumber number;
    number.kind = RegistryNumber::Kind::Number;
    number.value = value;
    return number;
}

// The error is quoted in brackets in the expected text, so its wording here has to match the case
// that uses it.
RegistryNumber Unreadable(const char* error) {
    RegistryNumber number;
    number.kind = RegistryNumber::Kind::Unreadable;
    number.error = error;
    return number;
}

// Default-constructed, and the cases rely on that meaning a value not in the registry: a setting
// that is not on, or a service that is missing.
const RegistryNumber kAbsent;
// Serves both Memory Integrity and the blocklist; OnlyTheValueOneIsOn checks that 2 and 0x100 do
// not count as on.
const RegistryNumber kOn = Number(1);
const RegistryNumber kOff = Number(0);
// A start value for a service that is installed and not disabled; the last case of the first table
// uses 2 to the same effect.
const RegistryNumber kDemandStart = Number(3);
const RegistryNumber kDisabled = Number(4);

// The last three parameters share one type, so swapped arguments still compile; keep the order
// integrity, blocklist, start, which is also the order of the fields filled here.
WindowsPortAccess Access(bool windows64, RegistryNumber integrity, RegistryNumber blocklist,
                         RegistryNumber start) {
    return {windows64, std::move(integrity), std::move(blocklist), std::move(start)};
}

// Shared by both suites below. `text` continues a sentence, hence its leading "; ", and is empty
// when there is nothing to add. `brief` names only what stands against the driver, so it can be
// empty while `text` is not, as with unreadable values.
struct FindingsCase {
    const char* name;
    WindowsPortAccess access;
    const char* text;
    const char* brief;
    PortRefusal refusal;
};

class InpOutDriverFindingsTest : public ::testing::TestWithParam<FindingsCase> {};

// Text, brief and refusal are checked separately, so one run shows whether the wording, the short
// form or the classification went wrong.
TEST_P(InpOutDriverFindingsTest, SaysWhatTheRegistryShowsAndWhetherItKeepsTheDriverOut) {
    const auto& c = GetParam();
    const Findings findings = InpOutDriverFindings(c.access);
    EXPECT_EQ(findings.text, c.text);
    EXPECT_EQ(findings.brief, c.brief);
    EXPECT_EQ(findings.refusal, c.refusal);
}

// The refusal is InpOutDriverKeptOut as soon as one of the three speaks against the driver: a
// setting of 1 or a start value of 4. A missing service or unreadable values leave it at
// InpOutDriverClosed, though the missing service still gets a brief. Two settings that are not on
// share one "neither ... nor" clause; otherwise each has its own. With both on, the blocklist says
// "the same page" instead of repeating the path. The service is inpoutx64 on 64-bit Windows and
// inpout32 on 32-bit.
INSTANTIATE_TEST_SUITE_P(
    Registry, InpOutDriverFindingsTest,
    ::testing::Values(
        FindingsCase{"NothingSetAndNoService", Access(true, kAbsent, kAbsent, kAbsent),
                     "; the registry shows neither Memory Integrity nor the vulnerable-driver "
                     "blocklist on and InpOut's service inpoutx64 missing (its driver was never "
                     "installed, or was removed, as anti-virus products may do)",
                     "InpOut's service inpoutx64 missing", PortRefusal::InpOutDriverClosed},
        FindingsCase{"BothOffAndTheServiceInstalled", Access(true, kOff, kOff, kDemandStart),
                     "; the registry shows neither Memory Integrity nor the vulnerable-driver "
                     "blocklist on and InpOut's service inpoutx64 installed",
                     "", PortRefusal::InpOutDriverClosed},
        FindingsCase{"MemoryIntegrityOn", Access(true, kOn, kAbsent, kDemandStart),
                     "; the registry shows Memory Integrity on (it keeps drivers such as "
                     "InpOut's from loading; Windows Security > Device security > Core "
                     "isolation switches it), the vulnerable-driver blocklist not on and "
                     "InpOut's service inpoutx64 installed",
                     "Memory Integrity on", PortRefusal::InpOutDriverKeptOut},
        FindingsCase{"BlocklistOn", Access(true, kOff, kOn, kDemandStart),
                     "; the registry shows Memory Integrity not on, the vulnerable-driver "
                     "blocklist on (it may list InpOut's driver; Windows Security > Device "
                     "security > Core isolation switches it) and InpOut's service inpoutx64 "
                     "installed",
                     "driver blocklist on", PortRefusal::InpOutDriverKeptOut},
        FindingsCase{"AllThreeAgainstTheDriver", Access(true, kOn, kOn, kDisabled),
                     "; the registry shows Memory Integrity on (it keeps drivers such as "
                     "InpOut's from loading; Windows Security > Device security > Core "
                     "isolation switches it), the vulnerable-driver blocklist on (it may list "
                     "InpOut's driver; the same page switches it) and InpOut's service "
                     "inpoutx64 disabled (Start = 4; `sc config inpoutx64 start= demand` as "
                     "administrator enables it)",
                     "Memory Integrity on, driver blocklist on and InpOut's service inpoutx64 "
                     "disabled",
                     PortRefusal::InpOutDriverKeptOut},
        FindingsCase{"ServiceDisabledOn32BitWindows", Access(false, kAbsent, kAbsent, kDisabled),
                     "; the registry shows neither Memory Integrity nor the vulnerable-driver "
                     "blocklist on and InpOut's service inpout32 disabled (Start = 4; `sc config "
                     "inpout32 start= demand` as administrator enables it)",
                     "InpOut's service inpout32 disabled", PortRefusal::InpOutDriverKeptOut},
        FindingsCase{"NothingReadable",
                     Access(true, Unreadable("Access is denied"), Unreadable("not a DWORD"),
                            Unreadable("Access is denied")),
                     "; the registry shows Memory Integrity's setting unreadable (Access is "
                     "denied), the vulnerable-driver blocklist's setting unreadable (not a "
                     "DWORD) and InpOut's service inpoutx64 unreadable (Access is denied)",
                     "", PortRefusal::InpOutDriverClosed},
        FindingsCase{"OnlyTheValueOneIsOn", Access(true, Number(2), Number(0x100), Number(2)),
                     "; the registry shows neither Memory Integrity nor the vulnerable-driver "
                     "blocklist on and InpOut's service inpoutx64 installed",
                     "", PortRefusal::InpOutDriverClosed}),
    zembrit::test::CaseName{});

// A class of its own because an instantiation feeds every TEST_P of its fixture: with one shared
// class, both tables would run through both functions and fail.
class PortInstructionFindingsTest : public ::testing::TestWithParam<FindingsCase> {};

// Uses the same WindowsPortAccess as the InpOut test, but every case leaves the service's start
// value absent, so these texts never mention InpOut's service.
TEST_P(PortInstructionFindingsTest, SaysWhyNoPortAccessDriverCanWork) {
    const auto& c = GetParam();
    const Findings findings = PortInstructionFindings(c.access);
    EXPECT_EQ(findings.text, c.text);
    EXPECT_EQ(findings.brief, c.brief);
    EXPECT_EQ(findings.refusal, c.refusal);
}

// One constant for both 64-bit cases, as the text must be the same whether or not Memory Integrity
// is on.
constexpr char kNoGiveIo[] = "; 64-bit Windows has no GIVEIO: no driver opens the port "
                             "instructions to a program there";

// The word size decides first: on 64-bit Windows the registry values change nothing. On 32-bit,
// Memory Integrity alone makes it NoIoPermissionDriver. The blocklist does not count here: the
// Windows32 case has it on and still expects empty texts and the general WindowsDriver refusal.
INSTANTIATE_TEST_SUITE_P(
    Systems, PortInstructionFindingsTest,
    ::testing::Values(
        FindingsCase{"Windows64", Access(true, kAbsent, kAbsent, kAbsent), kNoGiveIo,
                     "none on 64-bit Windows (no GIVEIO)", PortRefusal::NoIoPermissionDriver},
        FindingsCase{"Windows64UnderMemoryIntegrity", Access(true, kOn, kOn, kAbsent), kNoGiveIo,
                     "none on 64-bit Windows (no GIVEIO)", PortRefusal::NoIoPermissionDriver},
        FindingsCase{"Windows32UnderMemoryIntegrity", Access(false, kOn, kAbsent, kAbsent),
                     "; the registry shows Memory Integrity on (no I/O-permission driver such "
                     "as GIVEIO works under it; Windows Security > Device security > Core "
                     "isolation switches it)",
                     "none under Memory Integrity", PortRefusal::NoIoPermissionDriver},
        FindingsCase{"Windows32", Access(false, kOff, kOn, kAbsent), "", "",
                     PortRefusal::WindowsDriver}),
    zembrit::test::CaseName{});

} // namespace
} // namespace zembrit::platform
