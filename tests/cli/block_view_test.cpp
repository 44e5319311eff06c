// zembrit-cli's grid and text views: what the window's grids and text page
// show after a Read, printed through the memory block.
#include "cli/run_cli.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/read_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace zembrit::cli {
namespace {

using emulator::RemoteUnit;

class CliViews : public zembrit::test::ToolTest {};

using zembrit::test::SplitLines;

// Two upper-case digits, as the grid prints them; the third char holds the terminator.
std::string Hex(std::uint8_t byte) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", byte);
    return text;
}

TEST_F(CliViews, GridOfAnOddAddressShowsHeadersLabelAndPlaceholders) {
    // Four bytes from $0401: the first is shown nowhere, the view starts one
    // position early, and pairs are swapped.
    const auto result = Run({"read", "$0401", "4", "--grid"}, [](RemoteUnit& u) {
        const char bytes[] = {'A', 'B', '\x07', 'D'};
        std::copy(bytes, bytes + 4, u.Memory().begin() + 0x0401);
    });
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    const auto lines = SplitLines(result.out);
    ASSERT_EQ(lines.size(), 2u);
    // The heads are offsets from the start address, and +0 is not among them, which is why the
    // first byte is missing. Over the text part each keeps one character without its sign, so +10
    // appears as 1.
    EXPECT_EQ(lines[0], "       -1 +2 +1 +4 +3 +6 +5 +8 +7 +A +9 +C +B +E +D +10 "
                        "|1 2 1 4 3 6 5 8 7 A 9 C B E D 1");
    // B, 07 and D stand under +1, +2 and +3. Offsets -1 and +4 lie outside the four bytes read and
    // show as **. Each text cell is two characters wide, and the unprintable 07 becomes a dot.
    EXPECT_EQ(lines[1], "000401 ** 07 42 ** 44 ** ** ** ** ** ** ** ** ** ** **  "
                        "|**. B **D **********************");
}

TEST_F(CliViews, GridOfAnEvenAddressHasOneRowPastTheBlock) {
    const auto result = Run({"read", "0x0400", "32", "--grid"});
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    const auto lines = SplitLines(result.out);
    ASSERT_EQ(lines.size(), 4u) << "header, two full rows, one row of placeholders";
    EXPECT_EQ(lines[0].substr(0, 20), "       +1 +0 +3 +2 +");
    const auto& memory = unit->Memory();
    // Within a pair the higher address comes first, so 0x411 precedes 0x410. Thirteen characters
    // cover the address with its space and two cells of three.
    EXPECT_EQ(lines[2].substr(0, 13),
              "000410 " + Hex(memory[0x411]) + " " + Hex(memory[0x410]) + " ");
    std::string placeholders = "000420 ";
    for (int i = 0; i < 16; ++i) {
        placeholders += "** ";
    }
    // Sixteen text cells of two characters make the 32 asterisks.
    EXPECT_EQ(lines[3], placeholders + " |" + std::string(32, '*'));
}

TEST_F(CliViews, TextKeepsThePrintableCharactersInViewOrder) {
    const auto result = Run({"read", "$0401", "4", "--text"}, [](RemoteUnit& u) {
        const char bytes[] = {'A', 'B', 'C', 'D'};
        std::copy(bytes, bytes + 4, u.Memory().begin() + 0x0401);
    });
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    // The view order is -1, +2, +1, +4, +3. The first four positions hold just C (+2) and B (+1)
    // from the block; D, at +3, comes fifth and is not printed.
    EXPECT_EQ(result.out, "CB\n");
}

TEST_F(CliViews, TextOfTheBannerIsItsPairsSwapped) {
    const auto result = Run({"read", "0", "8", "--text"});
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    // Swapping the pairs back gives "ZEMBRIT ", whose final space changes places with the T.
    EXPECT_EQ(result.out, "EZBMIR T\n");
}

TEST_F(CliViews, LengthsPastTheBlockAreRefusedBeforeAnyTraffic) {
    // 34002 is one past the limit, and -1 must be refused with the same message as the lengths
    // that are too large.
    for (const char* length : {"34002", "65535", "-1"}) {
        for (const char* view : {"--grid", "--text"}) {
            SCOPED_TRACE(std::string(length) + " " + view);
            const auto result = Run({"read", "0", length, view});
            EXPECT_EQ(result.status, kExitUsage);
            EXPECT_EQ(result.out, "");
            EXPECT_NE(result.err.find("is larger than the block's 34001 bytes"), std::string::npos)
                << result.err;
            ASSERT_NE(unit, nullptr);
            // Stricter than finding no frames: the port is open, yet not one register may have
            // been touched.
            EXPECT_EQ(unit->RegisterReads() + unit->RegisterWrites(), 0u);
        }
    }
    // The limit itself is accepted, which fixes the boundary from both sides.
    const auto largest = Run({"read", "0", "34001", "--text"});
    EXPECT_EQ(largest.status, kExitSuccess) << largest.err;
}

TEST_F(CliViews, ViewsExcludeEachOtherAndTheOutputFile) {
    // Covers both views together, then each view with an output file. Unlike a length that is too
    // large, these are refused while no unit exists yet.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"read", "0", "4", "--grid", "--text"},
                                               {"read", "0", "4", "--grid", "--output", "x.bin"},
                                               {"read", "0", "4", "--text", "--output", "x.bin"}}) {
        const auto result = Run(args);
        EXPECT_EQ(result.status, kExitUsage);
        EXPECT_EQ(unit, nullptr) << "no port opened";
    }
}

} // namespace
} // namespace zembrit::cli
