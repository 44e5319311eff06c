// Gathering a file's records into runs: order, joins, gaps and overlaps.
#include "blockfile/byte_runs.h"
#include "blockfile/errors.h"
#include "tests/blockfile/test_blocks.h"

#include <gtest/gtest.h>

namespace zembrit::blockfile {
namespace {

using test::Bytes;

TEST(ByteRuns, RecordsInAnyOrderBecomeSortedRunsJoinedWhereTheyTouch) {
    ByteRunsBuilder builder;
    builder.Add(1, 0x1003, Bytes("DE"));
    builder.Add(2, 0x0FFF, Bytes("@"));
    builder.Add(3, 0x1000, Bytes("ABC"));
    builder.Add(4, 0x2000, {});         // no bytes: nothing
    builder.Add(5, 0x1006, Bytes("G")); // a gap of one byte
    builder.Add(6, 0xFFFFFFFF, Bytes("Z"));
    const ByteRuns expected = {
        {0x0FFF, Bytes("@ABCDE")}, {0x1006, Bytes("G")}, {0xFFFFFFFF, Bytes("Z")}};
    const auto runs = builder.Finish();
    EXPECT_EQ(runs, expected);
    EXPECT_EQ(ByteCount(runs), 8u);
}

TEST(ByteRuns, ABytePastTheLastAddressOrGivenTwiceIsRefusedWithItsLine) {
    ByteRunsBuilder past;
    EXPECT_THROW(past.Add(7, 0xFFFFFFFF, Bytes("AB")), EBlockFile);

    // Overlaps found after sorting still name the later line and the first
    // address given twice.
    ByteRunsBuilder twice;
    twice.Add(1, 0x1004, Bytes("XY"));
    twice.Add(2, 0x1000, Bytes("ABCDE"));
    try {
        twice.Finish();
        ADD_FAILURE() << "no error";
    } catch (const EBlockFile& e) {
        EXPECT_EQ(e.Message(), "line 2: address 001004 gets a byte twice (also on line 1)");
    }
}

} // namespace
} // namespace zembrit::blockfile
