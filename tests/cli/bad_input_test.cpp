// Every argument of zembrit-cli given bad or extreme input: each ends with its
// exact message and status, or works as the rules say; nothing goes past a
// buffer (the suite also runs under AddressSanitizer).
#include "cli/run_cli.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/case_table.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace zembrit::cli {
namespace {

using zembrit::test::PrintTo;

using emulator::RemoteUnit;

// Runs command lines through RunEmulated, which gives back the exit status, both output streams
// and the emulated unit. Refused commands are rows of one table, and a single parameterized test
// holds each row to its exact message, an empty standard output and a unit whose registers were
// not touched. Extreme values that the tool accepts have tests of their own, which look into the
// frames the unit received, the register counts or the printed rows. A new refusal therefore needs
// only a row, while a new accepted extreme needs a test that says what arrived.
struct BadInput {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string err; // exact standard error
};

using zembrit::test::RunEmulated;

// The argument is quoted exactly as typed, so three blanks are expected back as three blanks
// between the quotes.
std::string NotANumber(const std::string& text) {
    return "'" + text + "' is not a valid integer value\n";
}

class CliBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(CliBadInput, EndsWithItsMessageAndTouchesNoPort) {
    const auto& c = GetParam();
    const auto result = RunEmulated(c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
    // The unit may be absent when the command ended early; the register counts can be checked only
    // if there is one.
    if (result.unit) {
        EXPECT_EQ(result.unit->RegisterReads() + result.unit->RegisterWrites(), 0u);
    }
}

// The range rows sit one step outside what is accepted: 2147483648 is 2^31, and $100000000 is one
// more than the $FFFFFFFF that the extremes below accept. In AddressReadFirst both numbers are bad
// and the message must name the first. The "--" row ends the options, so that -$10 arrives as an
// address.
INSTANTIATE_TEST_SUITE_P(
    Numbers, CliBadInput,
    ::testing::Values(
        BadInput{"EmptyX", {"print", "", "0", "x"}, kExitUsage, NotANumber("")},
        BadInput{"BlanksY", {"print", "0", "   ", "x"}, kExitUsage, NotANumber("   ")},
        BadInput{"LoneSign", {"print", "+", "0", "x"}, kExitUsage, NotANumber("+")},
        BadInput{"LoneMinus", {"fill", "-"}, kExitUsage, NotANumber("-")},
        BadInput{"DollarAlone", {"fill", "$"}, kExitUsage, NotANumber("$")},
        BadInput{"ZeroXAlone", {"fill", "0x"}, kExitUsage, NotANumber("0x")},
        BadInput{"SignBeforeDollar", {"read", "--", "-$10", "4"}, kExitUsage, NotANumber("-$10")},
        BadInput{"TrailingBlank", {"read", "7 ", "4"}, kExitUsage, NotANumber("7 ")},
        BadInput{
            "PastTopOf32Bits", {"read", "2147483648", "4"}, kExitUsage, NotANumber("2147483648")},
        BadInput{"PastBottomOf32Bits",
                 {"read", "0", "-2147483649"},
                 kExitUsage,
                 NotANumber("-2147483649")},
        BadInput{
            "HexPast32Bits", {"read", "$100000000", "4"}, kExitUsage, NotANumber("$100000000")},
        BadInput{"AddressReadFirst", {"read", "x", "y"}, kExitUsage, NotANumber("x")},
        BadInput{"NonAsciiNumber", {"fill", "\xC3\xA9"}, kExitUsage, NotANumber("\xC3\xA9")},
        BadInput{"TextTooLong",
                 {"print", "0", "0", std::string(32768, 'x')},
                 kExitUsage,
                 "Text of 32768 characters is too long to print (at most 32767)\n"},
        BadInput{"GridLengthPastTheBlock",
                 {"read", "0", "34002", "--grid"},
                 kExitUsage,
                 "Length 34002 is larger than the block's 34001 bytes\n"},
        BadInput{"TextLengthLargest",
                 {"read", "0", "65535", "--text"},
                 kExitUsage,
                 "Length 65535 is larger than the block's 34001 bytes\n"}),
    zembrit::test::CaseName{});

// Extremes that are no errors.
TEST(CliExtremes, NumbersAtTheEndsOf32BitsKeepTheirLowBits) {
    // -2147483648 and 2147483647 as a position: low 8 bits 0 and 255.
    auto result = RunEmulated({"print", "-2147483648", "$FFFFFFFF", "*"});
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    // The third frame carries the second argument before the first: $FFFFFFFF gives 0xFF, then
    // -2147483648 gives 0x00.
    EXPECT_EQ(result.unit->ReceivedFrames()[2].bytes, (std::vector<std::uint8_t>{0xFF, 0x00}));
    // Blanks and a plus sign in front of a number are accepted, unlike the blank after "7 " in the
    // table above.
    result = RunEmulated({"print", "2147483647", "  +1", "*"});
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    EXPECT_EQ(result.unit->ReceivedFrames()[2].bytes, (std::vector<std::uint8_t>{0x01, 0xFF}));
}

TEST(CliExtremes, AddressesWrapTo16Bits) {
    for (const auto& [text, address] : std::vector<std::pair<std::string, std::uint16_t>>{
             {"65536", 0x0000}, {"-1", 0xFFFF}, {"$C000", 0xC000}, {"0x1FFFF", 0xFFFF}}) {
        SCOPED_TRACE(text);
        const auto result = RunEmulated({"read", text, "2"});
        ASSERT_EQ(result.status, kExitSuccess) << result.err;
        const auto& params = result.unit->ReceivedFrames().back().bytes;
        // The address travels high byte first in the last frame: for $C000, 0xC0 << 8 | 0x00.
        EXPECT_EQ(params[2] << 8 | params[3], address);
    }
}

TEST(CliExtremes, LengthsUpToTheLargestAreRead) {
    // Without a view the block's 34001 bytes are no limit, so 34002 and 65535 succeed here though
    // --grid and --text refuse them.
    for (const char* length : {"34001", "34002", "65535"}) {
        SCOPED_TRACE(length);
        const auto result = RunEmulated({"read", "0", length});
        ASSERT_EQ(result.status, kExitSuccess) << result.err;
        EXPECT_EQ(result.unit->RegisterReads() > 0, true);
    }
    const auto largest = RunEmulated({"read", "0", "34001", "--grid"});
    ASSERT_EQ(largest.status, kExitSuccess) << largest.err;
    // One header and 34001 / 16 + 1 = 2126 rows: 2125 full ones and one for the last byte.
    EXPECT_EQ(std::count(largest.out.begin(), largest.out.end(), '\n'), 34001 / 16 + 2);
}

TEST(CliExtremes, TextsUpToTheLongestGoOutUnchanged) {
    const std::string longest(32767, 'L');
    auto result = RunEmulated({"print", "0", "0", longest});
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    // The frame is one byte longer than the text: 32767 + 1.
    EXPECT_EQ(result.unit->ReceivedFrames().back().bytes.size(), 32768u);

    const std::string utf8 = "\xC3\xA9\xE2\x82\xAC"; // é and the euro sign, as UTF-8 bytes
    result = RunEmulated({"print", "0", "0", utf8});
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    // Two bytes for the first character and three for the second make the five compared; a
    // conversion to another character set would change them.
    EXPECT_EQ(result.unit->ScreenRow(0).substr(0, 5), utf8);
}

} // namespace
} // namespace zembrit::cli
