// The rule for reading a typed number, for the edit boxes and for the
// command line, as one table.
#include "app/number_rule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace zembrit {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::optional<std::int32_t> kRefused;

struct NumberCase {
    std::string text;
    std::optional<std::int32_t> editBox;     // StrToInt
    std::optional<std::int32_t> commandLine; // CommandLineStrToInt
};

const NumberCase kCases[] = {
    // Decimal, with and without a sign.
    {"0", 0, 0},
    {"123", 123, 123},
    {"00012", 12, 12},
    {"+7", 7, 7},
    {"-7", -7, -7},
    {"-0", 0, 0},
    // Leading blanks (code 32 only) are skipped.
    {"   42", 42, 42},
    {" -42", -42, -42},
    {"\t42", kRefused, kRefused},
    {"\n42", kRefused, kRefused},
    // Both ends of the 32-bit range, and one beyond each.
    {"2147483647", kMax, kMax},
    {"-2147483648", kMin, kMin},
    {"+2147483647", kMax, kMax},
    {"2147483648", kRefused, kRefused},
    {"-2147483649", kRefused, kRefused},
    {"99999999999999999999999", kRefused, kRefused},
    {"0000000000000000000001", 1, 1},
    // Hexadecimal after "$": upper and lower case, a 32-bit pattern.
    {"$FF", 255, 255},
    {"$ff", 255, 255},
    {"$aBc", 0xABC, 0xABC},
    {" $1F", 31, 31},
    {"$7FFFFFFF", kMax, kMax},
    {"$80000000", kMin, kMin},
    {"$FFFFFFFF", -1, -1},
    {"$00000000FF", 255, 255},
    {"$100000000", kRefused, kRefused},
    // Malformed: nothing, a lone sign or "$", a sign before "$", junk.
    {"", kRefused, kRefused},
    {"   ", kRefused, kRefused},
    {"+", kRefused, kRefused},
    {"-", kRefused, kRefused},
    {"$", kRefused, kRefused},
    {"-$10", kRefused, kRefused},
    {"+$10", kRefused, kRefused},
    {"$ 1", kRefused, kRefused},
    {"$G", kRefused, kRefused},
    {"- 1", kRefused, kRefused},
    {"1a", kRefused, kRefused},
    {"1.0", kRefused, kRefused},
    // Nothing may follow the digits, not even a blank.
    {"12 ", kRefused, kRefused},
    {"$1F ", kRefused, kRefused},
    {"1 2", kRefused, kRefused},
    // "0x" is hexadecimal on the command line only.
    {"0x10", kRefused, 16},
    {"0X1f", kRefused, 31},
    {"  0xFFFFFFFF", kRefused, -1},
    {"0x100000000", kRefused, kRefused},
    {"0x", kRefused, kRefused},
    {"-0x10", kRefused, kRefused},
    {"+0x10", kRefused, kRefused},
    {"0x$10", kRefused, kRefused},
    {"$0x10", kRefused, kRefused},
    {"0x10 ", kRefused, kRefused},
};

void Expect(std::int32_t (*read)(std::string_view), const std::string& text,
            std::optional<std::int32_t> expected) {
    if (expected) {
        EXPECT_EQ(read(text), *expected);
        return;
    }
    try {
        const auto value = read(text);
        ADD_FAILURE() << "read as " << value;
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'" + text + "' is not a valid integer value");
    }
}

TEST(NumberRule, ReadsTheTableOfTexts) {
    for (const auto& c : kCases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        {
            SCOPED_TRACE("edit box");
            Expect(&StrToInt, c.text, c.editBox);
        }
        {
            SCOPED_TRACE("command line");
            Expect(&CommandLineStrToInt, c.text, c.commandLine);
        }
    }
}

TEST(NumberRule, TheErrorCarriesTheWholeTextAndIsAnException) {
    const std::string text = std::string("  7\x01", 4) + "'x";
    try {
        StrToInt(text);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid integer value");
    }
}

TEST(NumberRule, ReadsTheTextsLengthNotUpToANul) {
    EXPECT_THROW(StrToInt(std::string_view("12\0"
                                           "3",
                                           4)),
                 EConvertError);
    EXPECT_EQ(StrToInt(std::string_view("123", 2)), 12);
}

} // namespace
} // namespace zembrit
