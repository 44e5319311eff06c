// zembrit-cli's own start-up in a child made to look like a program given
// CAP_SYS_RAWIO by its file capabilities: --base refuses an unlisted port
// with the port-access status before the port is opened.
#include "app/privileges.h"
#include "cli/run_cli.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/as_nobody.h"
#include "tests/support/in_child.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace zembrit::cli {
namespace {

// True when the process has /dev/port open.
bool DevPortOpen() {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) == "/dev/port") {
            return true;
        }
    }
    return false;
}

TEST(CliBaseUnderFileCapability, AnUnlistedBaseIsRefusedBeforeThePortIsOpened) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making such a process needs root";
    }
    for (const char* kind : {"direct", "devport"}) {
        SCOPED_TRACE(kind);
        const auto result = test::RunInChild([&] {
            test::BecomeNobody(test::RawIoHeld::FileCapability);
            // Should the rule ever fail, the output file (in a folder that
            // does not exist) still stops the command before any access:
            // this test must never drive the machine's port 0x64.
            const auto outcome = test::RunTool(
                {"--port", kind, "--base", "0x64", "read", "0", "1", "-o", "/nonexistent/x.bin"},
                {}, cli::CliHooks{app::OpenPortAndDropPrivileges, {}, {}, {}, {}});
            return std::to_string(outcome.status) + (DevPortOpen() ? " open\n" : " closed\n") +
                   outcome.err;
        });
        ASSERT_FALSE(test::ChildFailed(result)) << result;
        EXPECT_EQ(result.substr(0, result.find('\n')), std::to_string(kExitPortAccess) + " closed");
        const auto err = result.substr(result.find('\n') + 1);
        EXPECT_EQ(err.rfind("The port base 0x64 is refused: this program has its port access "
                            "from its file capabilities",
                            0),
                  0u)
            << err;
        EXPECT_NE(err.find("0x278, 0x378, 0x3BC"), std::string::npos) << err;
    }
}

} // namespace
} // namespace zembrit::cli
