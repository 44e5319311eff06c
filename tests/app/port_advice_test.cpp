// The way out of a refused port fits the reason: only a refusal of the
// permission speaks of root; a kernel without port access, a missing device,
// a machine without port instructions, Windows without the driver or where
// none can work (never GIVEIO there), and InpOut missing, with its driver closed or kept out by
// Windows each get their own.
#include "app/port_advice.h"
#include "platform/ports/port_failure_text.h"
#include "tests/support/case_table.h"

#include <cerrno>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zembrit::app {
namespace {

using zembrit::test::PrintTo;

// Checks the advice text offered after a refused port, one table row for each tested pair of
// reason and front end. Each row lists fragments the advice must contain, and the parameterized
// test adds checks that hold across the rows, so that words meant for one reason cannot turn up
// under another. Two plain tests follow: one for joining the advice to an error's message, one for
// turning an errno into the reason that selects the advice.
struct AdviceCase {
    const char* name;
    PortRefusal reason;
    FrontEnd frontEnd;
    // The fragments are searched for one by one, so their order and the words between them are
    // free. An empty list demands empty advice; it does not mean that nothing is checked.
    std::vector<std::string> says;
};

class PortAdvice : public ::testing::TestWithParam<AdviceCase> {};

TEST_P(PortAdvice, FitsTheReason) {
    const auto& c = GetParam();
    const std::string advice = PortAccessAdvice(c.reason, c.frontEnd);
    for (const auto& part : c.says) {
        EXPECT_NE(advice.find(part), std::string::npos) << part << " in: " << advice;
    }
    // Both checks work in two directions: the words must be there for NotPermitted and must be
    // absent for every other row. For NoDevice, `permission` is false, so a single "root" anywhere
    // in the advice fails the test, even inside a longer word.
    const bool permission = c.reason == PortRefusal::NotPermitted;
    EXPECT_EQ(advice.find("root") != std::string::npos, permission) << advice;
    EXPECT_EQ(advice.find("setcap") != std::string::npos, permission) << advice;
    // GIVEIO only where it can open the ports.
    EXPECT_EQ(advice.find("GIVEIO") != std::string::npos, c.reason == PortRefusal::WindowsDriver)
        << advice;
    if (c.says.empty()) {
        EXPECT_EQ(advice, "");
    } else {
        // Searching backwards from position 0 can only match at the very start, so this asks
        // whether the advice begins with "; ". The separator is part of the advice, which is why
        // empty advice leaves no dangling semicolon behind a message.
        EXPECT_EQ(advice.rfind("; ", 0), 0u) << "follows the facts: " << advice;
    }
}

// Some reasons have a row for each front end, because the way out is worded differently:
// WindowsDriver names `--enable-nt` in the tool and the Windows NT page in the window. A new
// reason is tested only once it has a row here.
INSTANTIATE_TEST_SUITE_P(
    Reasons, PortAdvice,
    ::testing::Values(
        AdviceCase{"NotPermitted",
                   PortRefusal::NotPermitted,
                   FrontEnd::Tool,
                   {"run as root", "`setcap cap_sys_rawio+ep`", "`--port emulated`"}},
        AdviceCase{"NoKernelSupport",
                   PortRefusal::NoKernelSupport,
                   FrontEnd::Tool,
                   {"without I/O-port access", "`--port devport`", "another kernel"}},
        AdviceCase{"NoDevice", PortRefusal::NoDevice, FrontEnd::Tool, {"`--port direct`"}},
        AdviceCase{"NoPortInstructions",
                   PortRefusal::NoPortInstructions,
                   FrontEnd::Tool,
                   {"`--port devport`"}},
        AdviceCase{"WindowsDriverInTheTool",
                   PortRefusal::WindowsDriver,
                   FrontEnd::Tool,
                   {"GIVEIO.SYS", "`--enable-nt`", "`--port emulated`"}},
        AdviceCase{"WindowsDriverInTheWindow",
                   PortRefusal::WindowsDriver,
                   FrontEnd::Window,
                   {"GIVEIO.SYS", "the Windows NT page"}},
        AdviceCase{"InpOutMissingInTheTool",
                   PortRefusal::InpOutMissing,
                   FrontEnd::Tool,
                   {"install InpOut", "next to the program", "as administrator once",
                    "`--port emulated`"}},
        AdviceCase{"InpOutMissingInTheWindow",
                   PortRefusal::InpOutMissing,
                   FrontEnd::Window,
                   {"next to the program", "start the program with `--port emulated`"}},
        AdviceCase{"NoIoPermissionDriverInTheTool",
                   PortRefusal::NoIoPermissionDriver,
                   FrontEnd::Tool,
                   {"use `--port inpout`", "the Zembrit bridge", "use `--port emulated`"}},
        AdviceCase{"NoIoPermissionDriverInTheWindow",
                   PortRefusal::NoIoPermissionDriver,
                   FrontEnd::Window,
                   {"start the program with `--port inpout`", "the Zembrit bridge",
                    "start the program with `--port emulated`"}},
        AdviceCase{"InpOutDriverClosed",
                   PortRefusal::InpOutDriverClosed,
                   FrontEnd::Tool,
                   {"InpOut's installer as administrator once", "anti-virus", "the Zembrit bridge",
                    "`--port emulated`"}},
        AdviceCase{"InpOutDriverKeptOut",
                   PortRefusal::InpOutDriverKeptOut,
                   FrontEnd::Tool,
                   {"at your own risk", "the Zembrit bridge", "use `--port emulated`"}},
        AdviceCase{"InpOutDriverKeptOutInTheWindow",
                   PortRefusal::InpOutDriverKeptOut,
                   FrontEnd::Window,
                   {"at your own risk", "start the program with `--port emulated`"}},
        AdviceCase{"NoAdviceForOtherFailures", PortRefusal::Other, FrontEnd::Tool, {}}),
    zembrit::test::CaseName{});

TEST(PortAccessText, PutsTheAdviceBehindTheFacts) {
    const EPortAccess error("No access to the I/O ports 0x378-0x37A (ioperm): Function not "
                            "implemented",
                            PortRefusal::NoKernelSupport);
    // The expected text is built with PortAccessAdvice itself, so this test fixes only the
    // joining: message first, advice directly behind it, nothing added between. The wording is
    // left to the table above.
    EXPECT_EQ(PortAccessText(error, FrontEnd::Tool),
              error.Message() + PortAccessAdvice(PortRefusal::NoKernelSupport, FrontEnd::Tool));
}

// Two errnos share NotPermitted because a missing privilege and a file's access rights are
// reported differently, as EPERM and EACCES. EIO stands for an errno without a reason of its own,
// which ends as Other and so gets no advice.
TEST(PortRefusalOfErrno, SortsTheErrnosOfIopermAndOpen) {
    EXPECT_EQ(platform::RefusalOf(EPERM), PortRefusal::NotPermitted);
    EXPECT_EQ(platform::RefusalOf(EACCES), PortRefusal::NotPermitted);
    EXPECT_EQ(platform::RefusalOf(ENOSYS), PortRefusal::NoKernelSupport);
    EXPECT_EQ(platform::RefusalOf(ENOENT), PortRefusal::NoDevice);
    EXPECT_EQ(platform::RefusalOf(EIO), PortRefusal::Other);
}

} // namespace
} // namespace zembrit::app
