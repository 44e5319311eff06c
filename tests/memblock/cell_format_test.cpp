// The texts of single cells.
#include "memblock/cell_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace zembrit {
namespace {

TEST(HexByteTextTest, TwoUpperCaseDigitsZeroPadded) {
    const struct {
        std::uint8_t value;
        const char* text;
    } cases[] = {{0x00, "00"}, {0x0A, "0A"}, {0x4A, "4A"}, {0xA0, "A0"}, {0xFF, "FF"}};
    // One buffer serves all cases, so each text is compared before the next call writes over it.
    CellTextBuffer buffer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HexByteText(c.value, buffer), c.text);
    }
}

// The digits are the magnitude, so -16 gives "-10". The smallest value is the edge case: its
// magnitude, 80000000, does not fit in an int32_t, so plain negation would overflow.
TEST(HeaderTextTest, SignAndDigitsWithoutLeadingZeros) {
    const struct {
        std::int32_t offset;
        const char* text;
    } cases[] = {
        {0, "+0"},
        {1, "+1"},
        {15, "+F"},
        {16, "+10"},
        {-1, "-1"},
        {-16, "-10"},
        {std::numeric_limits<std::int32_t>::max(), "+7FFFFFFF"},
        {std::numeric_limits<std::int32_t>::min(), "-80000000"},
    };
    CellTextBuffer buffer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HeaderText(c.offset, buffer), c.text);
    }
}

// 0x10000 would read "000000" if the address were cut to 16 bits, and 0x1234567 shows that six
// digits are a minimum width and not a limit.
TEST(RowLabelTextTest, SixDigitsAtLeastAndNotReducedTo16Bits) {
    const struct {
        std::uint64_t address;
        const char* text;
    } cases[] = {
        {0, "000000"},          {0x0400, "000400"},
        {0xFFF0, "00FFF0"},     {0x10000, "010000"},
        {0x184CF, "0184CF"},    {0xABCDEF, "ABCDEF"},
        {0x1234567, "1234567"}, {std::numeric_limits<std::uint64_t>::max(), "FFFFFFFFFFFFFFFF"},
    };
    CellTextBuffer buffer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RowLabelText(c.address, buffer), c.text);
    }
}

TEST(CharCellTextTest, HoldsTheByteItselfForEveryValue) {
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
    // end.
    for (int value = 0; value < 256; ++value) {
        SCOPED_TRACE(value);
        const auto byte = static_cast<std::uint8_t>(value);
        const std::string_view text = CharCellText(byte);
        // A zero byte must also give a text of length 1. Stopping here keeps text[0] from being
        // read in an empty view.
        ASSERT_EQ(text.size(), 1u);
        EXPECT_EQ(static_cast<std::uint8_t>(text[0]), byte);
    }
}

} // namespace
} // namespace zembrit
