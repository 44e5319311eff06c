// What zembrit-cli says when it refuses: echoed arguments made safe for a
// terminal, unknown words and options named, and faults of its own kept apart
// from failures of the exchange.
#include "cli/message_text.h"
#include "cli/run_cli.h"
#include "platform/pause.h"
#include "tests/cli/cli_runner.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace zembrit::cli {
namespace {

// --- the rule ------------------------------------------------------------------

struct EchoCase {
    const char* name;
    std::string argument;
    std::string shown;
    friend void PrintTo(const EchoCase& c, std::ostream* os) { *os << c.name; }
};

class EchoedArgument : public ::testing::TestWithParam<EchoCase> {};

TEST_P(EchoedArgument, IsShownSafely) {
    EXPECT_EQ(ShownArgument(GetParam().argument), GetParam().shown);
}

const std::string kLimit(kEchoedArgumentLimit, '7');

INSTANTIATE_TEST_SUITE_P(
    Arguments, EchoedArgument,
    ::testing::Values(
        EchoCase{"Plain", "0x37G", "0x37G"},
        EchoCase{"TerminalTitleAndClear", "\x1B]0;PWNED\a\x1B[2J", "\\x1B]0;PWNED\\x07\\x1B[2J"},
        EchoCase{"LineBreaksTabAndDelete", "a\nb\tc\x7F", "a\\x0Ab\\x09c\\x7F"},
        EchoCase{"C1ControlInUtf8",
                 "x\xC2\x9B"
                 "2J",
                 "x\\xC2\\x9B2J"},
        EchoCase{"OtherUtf8Stays", "\xC3\xA9\xE2\x82\xAC", "\xC3\xA9\xE2\x82\xAC"},
        EchoCase{"AtTheLimit", kLimit, kLimit},
        EchoCase{"PastTheLimit", kLimit + "8", kLimit + "..."},
        EchoCase{"CutBeforeAUtf8Character",
                 std::string(kEchoedArgumentLimit - 1, 'a') + "\xC3\xA9", // é across the limit
                 std::string(kEchoedArgumentLimit - 1, 'a') + "..."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalSafe, ReplacesEveryEchoOfAnArgumentAndEscapesTheRest) {
    const std::vector<std::string> args{"fill", "\x1B[2J", "0"};
    EXPECT_EQ(TerminalSafe("'\x1B[2J' is not '\x1B[2J'", args), "'\\x1B[2J' is not '\\x1B[2J'");
    EXPECT_EQ(TerminalSafe("no echo\r", args), "no echo\\x0D");
    EXPECT_EQ(TerminalSafe("'0' stays, fill stays", args), "'0' stays, fill stays");
}

// --- through the tool ----------------------------------------------------------

zembrit::test::CliOutcome RunTool(std::vector<std::string> args,
                                  decltype(CliHooks::openPort) openPort = {}) {
    CliHooks hooks;
    hooks.openPort = std::move(openPort);
    hooks.pause = [](std::uint32_t) {};
    return zembrit::test::RunTool(std::move(args), {}, std::move(hooks));
}

const std::string kMore = "Run with --help for more information.\n";

struct RefusalCase {
    const char* name;
    std::vector<std::string> args;
    std::string err; // the whole of standard error
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class CliRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CliRefusal, NamesWhatItRefusesAndOpensNoPort) {
    const auto result = RunTool(GetParam().args);
    EXPECT_EQ(result.status, kExitUsage);
    EXPECT_EQ(result.err, GetParam().err);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.unit, nullptr) << "no port opened";
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, CliRefusal,
    ::testing::Values(
        RefusalCase{"UnknownCommand",
                    {"frobnicate"},
                    "Unknown command 'frobnicate' (print, fill, read, enable-nt, ports, ping, "
                    "lines, compare, watch)\n" +
                        kMore},
        RefusalCase{"UnknownLongOption",
                    {"--bogus", "read", "0", "1"},
                    "Unknown option '--bogus'; put -- before an argument that begins with \"-\" "
                    "(print 0 0 -- -x)\n" +
                        kMore},
        RefusalCase{"UnknownShortOptionAlone", {"-x"}, "Unknown option '-x'\n" + kMore},
        RefusalCase{"TextBeginningWithADash",
                    {"--port", "emulated", "print", "0", "0", "-x"},
                    "Unknown option '-x'; put -- before an argument that begins with \"-\" "
                    "(print 0 0 -- -x)\n" +
                        kMore},
        RefusalCase{"UnknownCommandWithEscapes",
                    {"\x1B[2Jgo"},
                    "Unknown command '\\x1B[2Jgo' (print, fill, read, enable-nt, ports, ping, "
                    "lines, compare, watch)\n" +
                        kMore},
        RefusalCase{"NumberWithEscapes",
                    {"--port", "emulated", "fill", "\x1B]0;PWNED\a\x1B[2J"},
                    "'\\x1B]0;PWNED\\x07\\x1B[2J' is not a valid integer value\n"},
        RefusalCase{"HugeNumber",
                    {"--port", "emulated", "read", "0", std::string(130001, '9')},
                    "'" + std::string(kEchoedArgumentLimit, '9') +
                        "...' is not a valid integer value\n"},
        RefusalCase{"HugePortKind",
                    {"--port", std::string(1000, 'k'), "read", "0", "1"},
                    "'" + std::string(kEchoedArgumentLimit, 'k') +
                        "...' is not a port kind (emulated, direct or devport)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- faults of the program -----------------------------------------------------

TEST(CliInternalError, IsNeitherAnExchangeFailureNorSilent) {
    struct Fault {
        const char* name;
        std::function<void()> raise;
        std::string what;
    };
    const Fault faults[] = {
        {"StandardException", [] { throw std::logic_error("broken contract"); }, "broken contract"},
        {"PlainExceptionOfOurs", [] { throw Exception("No port has been selected"); },
         "No port has been selected"},
        {"UnknownType", [] { throw 42; }, "an exception of unknown type"},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        const auto result =
            RunTool({"--port", "emulated", "read", "0", "4"},
                    [&](const app::PortOptions&, platform::PauseHandler,
                        platform::DeviceOpener) -> std::shared_ptr<emulator::RemoteUnit> {
                        fault.raise();
                        return nullptr;
                    });
        EXPECT_EQ(result.status, kExitInternalError);
        EXPECT_NE(result.status, kExitExchangeFailed);
        EXPECT_EQ(result.err, "Internal error: " + fault.what +
                                  " (a fault of zembrit-cli; please report it)\n");
    }
}

} // namespace
} // namespace zembrit::cli
