// Hex search patterns, and finding bytes in address order from a place, with
// one wrap around the block's end.
#include "window/byte_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zembrit::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ByteSearchTest, HexPatternsTakeDigitPairsWithOrWithoutBlanks) {
    const struct {
        std::string text;
        std::optional<Bytes> bytes;
    } cases[] = {
        {"4A 4B", Bytes{0x4A, 0x4B}}, {"4A4B", Bytes{0x4A, 0x4B}}, {" 4a\t4b  ", Bytes{0x4A, 0x4B}},
        {"00 ff", Bytes{0x00, 0xFF}}, {"7", std::nullopt},         {"4A 4", std::nullopt},
        {"4G", std::nullopt},         {"$4A", std::nullopt},       {"0x4A", std::nullopt},
        {"", std::nullopt},           {"   ", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HexBytesPattern(c.text), c.bytes) << '"' << c.text << '"';
    }
}

TEST(ByteSearchTest, FindsFromThePlaceOnAndWrapsOnce) {
    //                 0  1  2  3  4  5  6  7
    const Bytes block{1, 2, 3, 9, 1, 2, 3, 1};
    const Bytes pattern{1, 2};
    const struct {
        std::size_t from;
        std::optional<std::size_t> found;
    } cases[] = {
        {0, 0},                   // at the place itself
        {1, 4},   {4, 4}, {5, 0}, // the 1 at index 7 is not followed by a 2: wrap to the start
        {7, 0},   {8, 0},         // past the end: from the start
        {100, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindBytes(block, pattern, c.from), c.found) << "from " << c.from;
    }
}

TEST(ByteSearchTest, AMatchNeverRunsAroundTheEnd) {
    const Bytes block{2, 0, 0, 1};
    EXPECT_EQ(FindBytes(block, Bytes{1, 2}, 0), std::nullopt);
    EXPECT_EQ(FindBytes(block, Bytes{1, 2}, 3), std::nullopt);
    EXPECT_EQ(FindBytes(block, Bytes{0, 1}, 3), 2U); // the wrap finds it before the place
}

TEST(ByteSearchTest, NothingForAnEmptyOrTooLongPatternOrABlockWithoutIt) {
    const Bytes block{1, 2, 3};
    EXPECT_EQ(FindBytes(block, Bytes{}, 0), std::nullopt);
    EXPECT_EQ(FindBytes(block, Bytes{1, 2, 3, 4}, 0), std::nullopt);
    EXPECT_EQ(FindBytes(block, Bytes{3, 2}, 1), std::nullopt);
    EXPECT_EQ(FindBytes(Bytes{}, Bytes{1}, 0), std::nullopt);
    EXPECT_EQ(FindBytes(block, Bytes{1, 2, 3}, 2), 0U);
}

} // namespace
} // namespace zembrit::test
