// zembrit-cli on Windows with the direct port and no port-access driver: the
// commands that talk to the remote unit end with the port-access status and
// a clear message (this 64-bit program: that GIVEIO cannot work on its
// Windows, and InpOut instead); the one that touches no port still works.
#include "cli/run_cli.h"
#include "tests/support/case_table.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace zembrit {
namespace {

using zembrit::test::PrintTo;

struct CliCase {
    const char* name;
    std::vector<const char*> args;
    int status;
    const char* error; // a part of the message on the error stream
};

class CliDirectPortTest : public ::testing::TestWithParam<CliCase> {};

TEST_P(CliDirectPortTest, EndsWithItsStatusAndMessage) {
    const auto& c = GetParam();
    std::vector<const char*> argv{"zembrit-cli"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::ostringstream out, err;
    const int status = cli::RunCli(static_cast<int>(argv.size()), argv.data(), out, err);
    EXPECT_EQ(status, c.status) << err.str();
    EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
    if (c.status != kExitSuccess) {
        EXPECT_EQ(out.str(), "");
    }
}

constexpr char kRefused[] = "No access to the I/O ports 0x378-0x37A (port instructions): "
                            "Windows refused the instruction (privileged instruction)";

INSTANTIATE_TEST_SUITE_P(
    Commands, CliDirectPortTest,
    ::testing::Values(
        CliCase{"Read", {"--port", "direct", "read", "0", "16"}, kExitPortAccess, kRefused},
        CliCase{"Print", {"--port", "direct", "print", "0", "0", "HI"}, kExitPortAccess, kRefused},
        CliCase{"Fill", {"--port", "direct", "fill", "65"}, kExitPortAccess, kRefused},
        CliCase{"ReadAtPcieBase",
                {"--port", "direct", "--base", "0xD010", "read", "0", "16"},
                kExitPortAccess,
                "No access to the I/O ports 0xD010-0xD012"},
        CliCase{"ReadAfterEnableNtWithoutTheDriver",
                {"--enable-nt", "--port", "direct", "read", "0", "16"},
                kExitPortAccess,
                "no port-access driver has opened the ports to this process; 64-bit Windows "
                "has no GIVEIO: no driver opens the port instructions to a program there; use "
                "`--port inpout`"},
        CliCase{"EnableNtWithoutTheDriverSaysSo",
                {"--port", "direct", "enable-nt"},
                kExitPortAccess,
                "Cannot open the port-access device \\\\.\\giveio: "}),
    zembrit::test::CaseName{});

} // namespace
} // namespace zembrit
