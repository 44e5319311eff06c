// The classic edit mask as the Win32 grid's editor reads it: which character
// each position takes, its case, the literals and the blank.
#include "win32/grid/edit_mask.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zembrit::win32::test {
namespace {

TEST(Win32EditMask, EachMaskLetterTakesItsCharacters) {
    struct Case {
        const char* mask;
        char typed;
        std::optional<char> becomes; // at position 0
    };
    // Refused characters give nullopt. Case follows Windows-1252 and not a fixed offset: under ">"
    // the byte 0xE9 becomes 0xC9, 0x20 lower, but 0xFF becomes 0x9F, 0x60 lower. In "><>A" the
    // "<>" ends the case rule, so 'b' stays 'b'. The last two masks hold a literal at position 0,
    // which takes nothing, not even its own 'A'.
    const Case cases[] = {
        {"L", 'q', 'q'},          {"L", '5', std::nullopt}, {"l", '\xE9', '\xE9'},
        {"A", '5', '5'},          {"a", 'x', 'x'},          {"A", '-', std::nullopt},
        {"C", '-', '-'},          {"c", ' ', ' '},          {"0", '7', '7'},
        {"9", 'x', std::nullopt}, {"#", '+', '+'},          {"#", '4', '4'},
        {"#", 'x', std::nullopt}, {">A", 'b', 'B'},         {">L", '\xE9', '\xC9'},
        {">A", '\xFF', '\x9F'},   {"<A", 'Q', 'q'},         {"<L", '\x8A', '\x9A'},
        {"><>A", 'b', 'b'},       {"_", 'x', std::nullopt}, {"\\A", 'A', std::nullopt},
    };
    for (const Case& c : cases) {
        const TEditMask mask = TEditMask::Parse(c.mask);
        EXPECT_EQ(mask.Accept(0, c.typed), c.becomes) << c.mask << " with " << c.typed;
    }
}

TEST(Win32EditMask, LiteralsAndTheBlankMakeTheEmptyText) {
    struct Case {
        const char* mask;
        std::string blankText;
    };
    // A backslash makes the next letter a literal, so the mask \A0 gives "A" and one blank. The
    // field after the second semicolon names the blank: "00;1;*" has two positions and yields
    // "**".
    const Case cases[] = {
        {">AA", "  "},    {"00:00", "  :  "}, {"\\A0", "A "}, {"_00", "   "},
        {"00;1;*", "**"}, {"00;0;_", "__"},   {"!>AA", "  "}, {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TEditMask::Parse(c.mask).BlankText(), c.blankText) << c.mask;
    }
    EXPECT_TRUE(TEditMask::Parse("").Empty());
    const TEditMask clock = TEditMask::Parse("00:00");
    EXPECT_TRUE(clock.IsLiteral(2));
    EXPECT_FALSE(clock.IsLiteral(1));
}

TEST(Win32EditMask, ACellsTextIsFittedPositionByPosition) {
    EXPECT_EQ(TEditMask::Parse(">AA").Fit("4a"), "4A");
    EXPECT_EQ(TEditMask::Parse(">AA").Fit("**"), "  ") << "what does not fit is blank";
    EXPECT_EQ(TEditMask::Parse(">AA").Fit("7"), "7 ");
    EXPECT_EQ(TEditMask::Parse(">AA").Fit("ABC"), "AB");
    // At a literal position the mask's own character wins, so the typed 'x' gives way to ':'.
    EXPECT_EQ(TEditMask::Parse("00:00").Fit("12x34"), "12:34");
}

} // namespace
} // namespace zembrit::win32::test
