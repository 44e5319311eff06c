// The story of each byte after reads and local edits: changed by a read
// against the read before at the same remote address, edited since the last
// read, or unchanged.
#include "window/read_history.h"

#include <gtest/gtest.h>

#include <vector>

namespace zembrit::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ReadHistoryTest, NothingIsChangedBeforeASecondRead) {
    TReadHistory history;
    EXPECT_FALSE(history.HasRead());
    EXPECT_EQ(history.Of(0, 0x12), ByteHistory{});
    history.Record(0x0100, Bytes{1, 2, 3});
    EXPECT_TRUE(history.HasRead());
    EXPECT_EQ(history.Of(1, 2), ByteHistory{});
    // Outside the last read.
    EXPECT_EQ(history.Of(3, 9), ByteHistory{});
}

TEST(ReadHistoryTest, ASecondReadMarksTheBytesThatDifferAtTheSameAddress) {
    TReadHistory history;
    history.Record(0x0100, Bytes{0x10, 0x11, 0x12, 0x13});
    // Two bytes later: index i of this read is index i + 2 of the one before.
    history.Record(0x0102, Bytes{0x12, 0xEE, 0x14, 0x15});
    EXPECT_EQ(history.Of(0, 0x12), ByteHistory{});
    EXPECT_EQ(history.Of(1, 0xEE), (ByteHistory{ByteStory::ChangedByRead, 0x13}));
    // The read before did not cover 0x0104 and 0x0105.
    EXPECT_EQ(history.Of(2, 0x14), ByteHistory{});
    EXPECT_EQ(history.Of(3, 0x15), ByteHistory{});
}

TEST(ReadHistoryTest, OnlyTheReadBeforeCounts) {
    TReadHistory history;
    history.Record(0x0000, Bytes{1, 1});
    history.Record(0x0000, Bytes{2, 1});
    history.Record(0x0000, Bytes{2, 3});
    EXPECT_EQ(history.Of(0, 2), ByteHistory{});
    EXPECT_EQ(history.Of(1, 3), (ByteHistory{ByteStory::ChangedByRead, 1}));
}

TEST(ReadHistoryTest, ALocalEditOutweighsTheReadAndGivesTheValueRead) {
    TReadHistory history;
    history.Record(0x2000, Bytes{0xA0, 0xA1});
    history.Record(0x2000, Bytes{0xB0, 0xA1});
    EXPECT_EQ(history.Of(0, 0x42), (ByteHistory{ByteStory::EditedLocally, 0xB0}));
    EXPECT_EQ(history.Of(1, 0x43), (ByteHistory{ByteStory::EditedLocally, 0xA1}));
    // Edited back to the value read: as read.
    EXPECT_EQ(history.Of(0, 0xB0), (ByteHistory{ByteStory::ChangedByRead, 0xA0}));
}

TEST(ReadHistoryTest, AddressesRunOnAt0x0000PastTheTopOfMemory) {
    TReadHistory history;
    history.Record(0x0000, Bytes{0x01, 0x02});
    // 0xFFFE, 0xFFFF, then 0x0000 and 0x0001.
    history.Record(0xFFFE, Bytes{0x09, 0x09, 0x01, 0x07});
    EXPECT_EQ(history.Of(0, 0x09), ByteHistory{});
    EXPECT_EQ(history.Of(2, 0x01), ByteHistory{});
    EXPECT_EQ(history.Of(3, 0x07), (ByteHistory{ByteStory::ChangedByRead, 0x02}));

    // And the other way round: a block below the top compared with one across it.
    history.Record(0x0001, Bytes{0x07, 0x08});
    EXPECT_EQ(history.Of(0, 0x07), ByteHistory{});
    EXPECT_EQ(history.Of(1, 0x08), ByteHistory{});
}

TEST(ReadHistoryTest, AnEmptyReadHasNoBytesAndHidesNothingLater) {
    TReadHistory history;
    history.Record(0x0000, Bytes{5});
    history.Record(0x0000, Bytes{});
    EXPECT_EQ(history.Of(0, 5), ByteHistory{});
    history.Record(0x0000, Bytes{6});
    // The read before was empty: nothing to compare with.
    EXPECT_EQ(history.Of(0, 6), ByteHistory{});
}

} // namespace
} // namespace zembrit::test
