// Arguments that begin with "/" are words on every system: a text, a path
// (under Wine a Unix path names a file on drive Z:) or an unknown command,
// never an option, also on Windows, where CLI11 would take "/h" or "/port"
// for one.
#include "cli/run_cli.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/case_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zembrit::cli {
namespace {

using zembrit::test::PrintTo;

struct SlashCase {
    const char* name;
    std::vector<std::string> args; // after --port emulated
    int status;
    std::string screen; // row 0 of the remote screen after a print
    std::string err;    // exact standard error
};

class CliSlashArguments : public ::testing::TestWithParam<SlashCase> {};

TEST_P(CliSlashArguments, AreWordsNotOptions) {
    const auto& c = GetParam();
    const auto result = test::RunEmulated(c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "") << "no help";
    if (c.screen.empty()) {
        if (result.unit) {
            EXPECT_EQ(result.unit->RegisterReads() + result.unit->RegisterWrites(), 0u);
        }
    } else {
        ASSERT_NE(result.unit, nullptr);
        EXPECT_EQ(result.unit->ScreenRow(0).substr(0, c.screen.size()), c.screen);
    }
}

const std::string kMore = "Run with --help for more information.\n";

INSTANTIATE_TEST_SUITE_P(
    Slash, CliSlashArguments,
    ::testing::Values(
        SlashCase{"TextLikeAnOption", {"print", "0", "0", "/abc"}, kExitSuccess, "/abc", ""},
        SlashCase{"TextLikeHelp", {"print", "0", "0", "/h"}, kExitSuccess, "/h", ""},
        SlashCase{"TextLikeLongHelp", {"print", "0", "0", "/help"}, kExitSuccess, "/help", ""},
        SlashCase{"TextLikeAPath", {"print", "0", "0", "/tmp/x"}, kExitSuccess, "/tmp/x", ""},
        SlashCase{"TextLikeAnOptionWithItsValue",
                  {"print", "0", "0", "/base:0x278"},
                  kExitSuccess,
                  "/base:0x278",
                  ""},
        SlashCase{"PortBeforeTheCommand",
                  {"/port", "emulated", "read", "0", "16"},
                  kExitUsage,
                  "",
                  "The following arguments were not expected: emulated /port\n" + kMore},
        SlashCase{"HelpBeforeTheCommand",
                  {"/h", "ping"},
                  kExitUsage,
                  "",
                  "The following argument was not expected: /h\n" + kMore},
        SlashCase{"OutputAfterTheArguments",
                  {"read", "0", "16", "/output:x.bin"},
                  kExitUsage,
                  "",
                  "The following argument was not expected: /output:x.bin\n" + kMore}),
    zembrit::test::CaseName{});

} // namespace
} // namespace zembrit::cli
