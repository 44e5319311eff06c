// The hex formatter: digits, padding, the cap of sixteen digits and the
// letter case, and that every byte reads back through the digit reading.
#include "platform/hex_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace zembrit {
namespace {

// One call of the formatter with the digits it must write.
struct HexCase {
    std::uint64_t value;
    // A lower bound and not a width: 0x100 with 2 still gives "100". Zero still gives one digit,
    // and 20 is cut to sixteen.
    std::size_t minDigits;
    HexLetters letters;
    const char* text;
};

constexpr HexCase kHexCases[] = {
    {0, 1, HexLetters::Upper, "0"},
    {0, 0, HexLetters::Upper, "0"},
    {0, 2, HexLetters::Upper, "00"},
    {0xA, 2, HexLetters::Upper, "0A"},
    {0xFF, 2, HexLetters::Upper, "FF"},
    {0x100, 2, HexLetters::Upper, "100"},
    {0x378, 1, HexLetters::Upper, "378"},
    {0x378, 4, HexLetters::Upper, "0378"},
    {0x10000, 4, HexLetters::Upper, "10000"},
    {0x10000, 6, HexLetters::Upper, "010000"},
    {0xFFFFFFFFFFFFFFFF, 1, HexLetters::Upper, "FFFFFFFFFFFFFFFF"},
    {0x8000000000000000, 1, HexLetters::Upper, "8000000000000000"},
    {1, 20, HexLetters::Upper, "0000000000000001"},
    {0xABCDEF, 1, HexLetters::Lower, "abcdef"},
    {0x37A, 1, HexLetters::Lower, "37a"},
    {0x5, 2, HexLetters::Lower, "05"},
};

TEST(HexText, WritesTheDigitsPaddedAndInTheLettersAsked) {
    for (const HexCase& c : kHexCases) {
        // The buffer has one character more than the most digits allowed. The mark placed there
        // afterwards must survive, which shows that a request for 20 digits does not run on past
        // sixteen.
        char out[kMaxHexDigits + 1] = {};
        out[kMaxHexDigits] = '#';
        const std::size_t length = WriteHex(out, c.value, c.minDigits, c.letters);
        // The string is built from the returned length, so the check does not depend on a
        // terminator after the digits.
        EXPECT_EQ(std::string(out, length), c.text)
            << "value " << c.value << ", at least " << c.minDigits << " digits";
        EXPECT_EQ(out[kMaxHexDigits], '#') << "wrote past sixteen digits for " << c.text;
        // HexText is called without a letter case and is expected to write capitals, so the
        // lower-case rows do not apply to it.
        if (c.letters == HexLetters::Upper) {
            EXPECT_EQ(HexText(c.value, c.minDigits), c.text);
        }
    }
}

// The padding is what counts here: 0x0A must keep its leading zero, and address 0 must still take
// four digits.
TEST(HexText, ByteAndAddressTakeTwoAndFourDigits) {
    EXPECT_EQ(ByteHex(0x00), "00");
    EXPECT_EQ(ByteHex(0x0A), "0A");
    EXPECT_EQ(ByteHex(0xA0), "A0");
    EXPECT_EQ(ByteHex(0xFF), "FF");
    EXPECT_EQ(AddressHex(0x0000), "0000");
    EXPECT_EQ(AddressHex(0x0378), "0378");
    EXPECT_EQ(AddressHex(0xFFFF), "FFFF");
}

TEST(HexText, EveryByteReadsBackThroughTheDigitReading) {
    for (int value = 0; value < 256; ++value) {
        const std::string text = ByteHex(static_cast<std::uint8_t>(value));
        // Must hold before the two digits are indexed.
        ASSERT_EQ(text.size(), 2u);
        // The first digit weighs sixteen: "A0" gives 10 * 16 + 0 = 160.
        EXPECT_EQ(HexDigitValue(text[0]) * 16 + HexDigitValue(text[1]), value) << text;
        // Has room for exactly the two digits of a byte, so WriteHex must not add a terminator.
        char lower[2];
        WriteHex(lower, static_cast<std::uint8_t>(value), 2, HexLetters::Lower);
        EXPECT_EQ(HexDigitValue(lower[0]) * 16 + HexDigitValue(lower[1]), value);
    }
}

} // namespace
} // namespace zembrit
