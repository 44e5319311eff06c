// What zembrit-cli says when it refuses: echoed arguments made safe for a
// terminal, unknown words and options named, and faults of its own kept apart
// from failures of the exchange.
#include "cli/message_text.h"
#include "cli/run_cli.h"
#include "platform/pause.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/case_table.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace zembrit::cli {
namespace {

using zembrit::test::PrintTo;

// --- the rule ------------------------------------------------------------------

struct EchoCase {
    const char* name;
    std::string argument;
    // The expected text. A doubled backslash in the table is one real backslash in the output, so
    // an escaped byte is four visible characters.
    std::string shown;
};

class EchoedArgument : public ::testing::TestWithParam<EchoCase> {};

TEST_P(EchoedArgument, IsShownSafely) {
    EXPECT_EQ(ShownArgument(GetParam().argument), GetParam().shown);
}

// Exactly as long as an argument may be and still be shown uncut. It is made of 7s, so the 8 added
// in PastTheLimit is the one character that must vanish behind the dots.
const std::string kLimit(kEchoedArgumentLimit, '7');

// Control characters, 0x7F and C1 controls come out as a backslash, x and two hex digits; other
// bytes stay. C2 9B is a C1 control written in UTF-8, so both bytes are escaped, while the 9C in
// E2 80 9C is part of a character and stays. After E0 a second byte below A0 is not valid UTF-8,
// so in E0 9B the 9B counts as a raw C1 byte; C3 9B is a whole character. Literals are split after
// a hex escape where the next character would be read as another hex digit.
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
        // A byte 0x80 to 0x9F outside UTF-8 is C1 to a terminal in an 8-bit
        // mode (0x9B: CSI); inside a UTF-8 character it is part of it.
        EchoCase{"RawC1Bytes",
                 "x\x9B"
                 "2J\x80\x9F",
                 "x\\x9B2J\\x80\\x9F"},
        EchoCase{"C1ByteInsideUtf8Stays", "\xC4\x81\xE2\x80\x9C\xF0\x9F\x98\x80",
                 "\xC4\x81\xE2\x80\x9C\xF0\x9F\x98\x80"},
        EchoCase{"C1ByteAfterAnInvalidLead",
                 "\xE0\x9B"
                 "A\xC3\x9B",
                 "\xE0\\x9B"
                 "A\xC3\x9B"},
        EchoCase{"StrayBytesAboveC1Stay", "\xA0\xC3\xFF", "\xA0\xC3\xFF"},
        EchoCase{"RawC1BytesPastTheLimit", std::string(kEchoedArgumentLimit + 1, '\x9B'),
                 [] {
                     // The limit counts bytes of the argument, not characters of the output: each
                     // byte here turns into four characters, and still as many bytes as the limit
                     // allows are shown before the dots replace the one left over.
                     std::string shown;
                     for (std::size_t i = 0; i < kEchoedArgumentLimit; ++i) {
                         shown += "\\x9B";
                     }
                     return shown + "...";
                 }()},
        EchoCase{"AtTheLimit", kLimit, kLimit},
        EchoCase{"PastTheLimit", kLimit + "8", kLimit + "..."},
        EchoCase{"CutBeforeAUtf8Character",
                 std::string(kEchoedArgumentLimit - 1, 'a') + "\xC3\xA9", // é across the limit
                 std::string(kEchoedArgumentLimit - 1, 'a') + "..."}),
    zembrit::test::CaseName{});

// TerminalSafe gets the finished message together with the arguments, so it can find the places
// where one was quoted. The first check quotes the same argument twice; the second has a carriage
// return that comes from no argument and is escaped all the same; in the third the quoted
// arguments need no change.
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

// Follows the message for an unknown command or option in the tables below; a malformed or empty
// value is reported without it.
const std::string kMore = "Run with --help for more information.\n";

struct RefusalCase {
    const char* name;
    std::vector<std::string> args;
    std::string err; // the whole of standard error
};

class CliRefusal : public ::testing::TestWithParam<RefusalCase> {};

// Standard error is compared as a whole, so a second message or an unescaped byte fails the case.
// The unit stays null because the runner sets it only from the hook that reports an emulated unit.
TEST_P(CliRefusal, NamesWhatItRefusesAndOpensNoPort) {
    CliHooks hooks;
    // A command that runs after all (a watch without end) stops at its first pause.
    hooks.pause = [](std::uint32_t) { throw std::logic_error("the command ran"); };
    const auto result = zembrit::test::RunTool(GetParam().args, {}, std::move(hooks));
    EXPECT_EQ(result.status, kExitUsage);
    EXPECT_EQ(result.err, GetParam().err);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.unit, nullptr) << "no port opened";
}

// The cases with a valid emulated port show that arguments are checked before the port is opened.
// The advice to write -- is expected where a command stands on the line, not where -x is the sole
// argument. 130001 nines overflow every built-in integer type and must be refused like other
// malformed numbers, with the echo cut.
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
                    "'" + std::string(kEchoedArgumentLimit, 'k') + "...' is not a port kind " +
                        test::kPortKinds + "\n"},
        RefusalCase{"RawC1ByteInAnAttachedValue",
                    {"--port=\x9B[2J", "fill", "1"},
                    "'\\x9B[2J' is not a port kind " + test::kPortKinds + "\n"}),
    zembrit::test::CaseName{});

// Every option that takes a value refuses an empty one, in each spelling,
// before any port is opened.
INSTANTIATE_TEST_SUITE_P(
    EmptyValues, CliRefusal,
    ::testing::Values(
        RefusalCase{"Count",
                    {"--port", "emulated", "watch", "0", "4", "--count", ""},
                    "--count needs a value, not an empty one\n"},
        RefusalCase{"CountAttached",
                    {"--port", "emulated", "watch", "0", "4", "--count="},
                    "--count needs a value, not an empty one\n"},
        RefusalCase{"IntervalAttachedBeforeAnotherOption",
                    {"--port", "emulated", "watch", "0", "4", "--interval=", "--count", "2"},
                    "--interval needs a value, not an empty one\n"},
        RefusalCase{"Trace",
                    {"--port", "emulated", "--trace", "", "fill", "1"},
                    "--trace needs a value, not an empty one\n"},
        RefusalCase{"TraceAttached",
                    {"--port", "emulated", "--trace=", "fill", "1"},
                    "--trace needs a value, not an empty one\n"},
        RefusalCase{"OutputShort",
                    {"--port", "emulated", "read", "0", "1", "-o", ""},
                    "-o needs a value, not an empty one\n"},
        RefusalCase{"OutputShortAfterAFlag",
                    {"--port", "emulated", "read", "0", "1", "-vo", ""},
                    "-o needs a value, not an empty one\n"},
        RefusalCase{"OutputAttached",
                    {"--port", "emulated", "read", "0", "1", "--output="},
                    "--output needs a value, not an empty one\n"},
        RefusalCase{"Format",
                    {"--port", "emulated", "compare", "0", "x.hex", "--format", ""},
                    "--format needs a value, not an empty one\n"},
        RefusalCase{
            "Port", {"--port", "", "fill", "1"}, "--port needs a value, not an empty one\n"},
        RefusalCase{"BaseAttached",
                    {"--port", "emulated", "--base=", "fill", "1"},
                    "--base needs a value, not an empty one\n"}),
    zembrit::test::CaseName{});

TEST(CliEcho, AValueIsCutAndEscapedInEverySpelling) {
    // Both values are longer than the limit for an echo. The digits also overflow every built-in
    // integer type and the folder is not meant to exist, so each command fails on the value
    // itself.
    const std::string digits(5000, '9');
    const std::string path = "/nonexistent-zembrit-folder/" + std::string(5000, 'x');
    struct Case {
        std::vector<std::string> args;
        std::string value; // echoed in the message
    };
    // The value is what the message must echo, without the option's name. The last case differs:
    // after -- the text that looks like an option is the argument of fill, so --base= belongs to
    // the value, and the escape sequence lies in the part that survives the cut.
    const Case cases[] = {
        {{"--base=" + digits, "fill", "1"}, digits},
        {{"--port=" + std::string(5000, 'k'), "fill", "1"}, std::string(5000, 'k')},
        {{"--port", "emulated", "read", "0", "1", "--output=" + path}, path},
        {{"--port", "emulated", "read", "0", "1", "-o" + path}, path},
        {{"--port", "emulated", "--trace=" + path, "fill", "1"}, path},
        {{"--port", "emulated", "watch", "0", "4", "--count=" + digits}, digits},
        {{"--port", "emulated", "watch", "0", "4", "--interval=" + digits}, digits},
        {{"--port", "emulated", "watch", "0", "4", "--count", digits}, digits},
        {{"--port", "emulated", "fill", "--", "--base=\x1B[2J" + digits},
         "--base=\x1B[2J" + digits},
    };
    for (const auto& c : cases) {
        // Cut to 20 characters, so that a failure does not print thousands of them.
        SCOPED_TRACE(c.args[c.args.size() > 3 ? 3 : 0].substr(0, 20));
        const auto result = RunTool(c.args);
        EXPECT_NE(result.status, kExitSuccess);
        EXPECT_NE(result.err.find(ShownArgument(c.value)), std::string::npos) << result.err.size();
        // The line above finds the cut echo, dots included; this one checks that nowhere in the
        // message does the value run on for even one raw byte past the limit. Together they rule
        // out an uncut echo beside the cut one.
        EXPECT_EQ(result.err.find(c.value.substr(0, kEchoedArgumentLimit + 1)), std::string::npos);
    }
}

// --- faults of the program -----------------------------------------------------

TEST(CliInternalError, IsNeitherAnExchangeFailureNorSilent) {
    struct Fault {
        const char* name;
        std::function<void()> raise;
        // The words expected between the fixed start and end of the message. An int carries no
        // text, so UnknownType expects a phrase of the tool's own.
        std::string what;
    };
    // The second fault is the program's own exception type, which must not count as a failed
    // exchange just for being of that type.
    const Fault faults[] = {
        {"StandardException", [] { throw std::logic_error("broken contract"); }, "broken contract"},
        {"PlainExceptionOfOurs", [] { throw Exception("No port has been selected"); },
         "No port has been selected"},
        {"UnknownType", [] { throw 42; }, "an exception of unknown type"},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        const auto result = RunTool({"--port", "emulated", "read", "0", "4"},
                                    [&](const app::PortOptions&, platform::PauseHandler,
                                        platform::DeviceOpener) -> app::OpenedMachine {
                                        fault.raise();
                                        // Not reached, since every raise above throws; it gives
                                        // the lambda a value of its declared return type.
                                        return {};
                                    });
        EXPECT_EQ(result.status, kExitInternalError);
        // Looks implied by the line above, but it also fails if the two status constants are ever
        // given the same number.
        EXPECT_NE(result.status, kExitExchangeFailed);
        EXPECT_EQ(result.err, "Internal error: " + fault.what +
                                  " (a fault of zembrit-cli; please report it)\n");
    }
}

} // namespace
} // namespace zembrit::cli
