// Intel HEX: the exact records written, what the reader takes (also from
// other writers' habits), and each reason it refuses a file.
#include "blockfile/errors.h"
#include "blockfile/intel_hex.h"
#include "tests/blockfile/test_blocks.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zembrit::blockfile {
namespace {

using test::Bytes;

// Writes blocks as Intel HEX text and reads such text back into runs of bytes. WriteIntelHex is
// held to exact records, and its output goes straight through ReadIntelHex to show that both
// agree. Further tables give the reader text that our writer would not produce, then broken text
// whose error must match word for word. A record's checksum brings the sum of its bytes to 0
// modulo 256: 03+41+42+43 is C9 in hex, so 37 follows.
struct WriteCase {
    const char* name;
    std::uint32_t address;
    std::vector<std::uint8_t> bytes;
    std::string text;
};

TEST(IntelHex, WritesRecordsWithLinearAddressesWhereTheUpperHalfChanges) {
    std::vector<std::uint8_t> seventeen(17);
    for (std::size_t i = 0; i < seventeen.size(); ++i) {
        seventeen[i] = static_cast<std::uint8_t>(i);
    }
    // A record holds at most 16 bytes and does not cross a 64 KiB boundary. From 0xFFF8, 8 bytes
    // fill up to 0xFFFF; a type 04 record then sets the upper half to 0001 and the other 8 start
    // at offset 0000. While the upper half is 0 no such record is written.
    const WriteCase cases[] = {
        {"three bytes at 0", 0x0000, Bytes("ABC"), ":0300000041424337\n:00000001FF\n"},
        {"odd address, a record of 16 and one of 1", 0xC001, seventeen,
         ":10C00100000102030405060708090A0B0C0D0E0FB7\n:01C01100101E\n:00000001FF\n"},
        {"crossing 0xFFFF: split at the boundary, then the upper half 0001", 0xFFF8,
         std::vector<std::uint8_t>(seventeen.begin(), seventeen.begin() + 16),
         ":08FFF8000001020304050607E5\n:020000040001F9\n:0800000008090A0B0C0D0E0F9C\n"
         ":00000001FF\n"},
        {"above 0xFFFF from the start",
         0x12340,
         {0xAB, 0xCD},
         ":020000040001F9\n:02234000ABCD23\n:00000001FF\n"},
        {"empty: the end-of-file record alone", 0x4000, {}, ":00000001FF\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WriteIntelHex(c.address, c.bytes), c.text);
        EXPECT_EQ(ReadIntelHex(c.text), test::OneRun(c.address, c.bytes)) << "read back";
    }
}

TEST(IntelHex, RefusesToWritePastTheLast32BitAddress) {
    // The second byte would need address 0x100000000. Bad arguments to the writer give
    // std::invalid_argument; EBlockFile is what the reader throws for bad text.
    EXPECT_THROW(WriteIntelHex(0xFFFFFFFF, Bytes("AB")), std::invalid_argument);
    EXPECT_EQ(ReadIntelHex(WriteIntelHex(0xFFFFFFFF, Bytes("A"))),
              test::OneRun(0xFFFFFFFF, Bytes("A")));
}

TEST(IntelHex, ReadsWhatOtherWritersWrite) {
    struct Case {
        const char* name;
        std::string text;
        ByteRuns runs;
    };
    // The same data record at FFFE shows both address rules. With no base set it runs on to
    // 0x10000. Under segment 1000, whose base is 0x10000, the offset goes from FFFF back to 0, so
    // C and D land at 0x10000 and A and B at 0x1FFFE, and the result is two runs, lowest address
    // first.
    const Case cases[] = {
        {"lower-case hex, CRLF line ends, blank lines and trailing blanks",
         "\r\n:0300000041424337  \r\n\r\n:00000001ff\r\n",
         {{0, Bytes("ABC")}}},
        {"records out of order, joined where they touch",
         ":0100100041AE\n:0300000041424337\n:0100030044B8\n:00000001FF\n",
         {{0, Bytes("ABCD")}, {0x10, Bytes("A")}}},
        {"a record across 64 KiB under a linear address runs on",
         ":04FFFE0041424344F5\n:00000001FF\n",
         {{0xFFFE, Bytes("ABCD")}}},
        {"under a segment address the offset wraps within the segment",
         ":020000021000EC\n:04FFFE0041424344F5\n:00000001FF\n",
         {{0x10000, Bytes("CD")}, {0x1FFFE, Bytes("AB")}}},
        {"start addresses are passed over",
         ":0400000500000100F6\n:0400000300000100F8\n:0100100041AE\n:00000001FF\n",
         {{0x10, Bytes("A")}}},
        {"no data at all", ":00000001FF\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadIntelHex(c.text), c.runs);
    }
}

TEST(IntelHex, RefusesAFileWithTheLineAndTheReason) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {":0100100041AE\n:010010004100\n:00000001FF\n",
         "line 2: checksum 00 does not match the record, which needs AE"},
        {":0100100041AE\nS104001041AA\n", "line 2: a record begins with ':'"},
        {":01001000G1AE\n", "line 1: 'G' is no hex digit"},
        {":01001000\x01"
         "1AE\n",
         "line 1: the byte 01 is no hex digit"},
        {":0100100041A\n", "line 1: an odd number of hex digits"},
        {":00000001\n", "line 1: too short for a record (4 bytes, at least 5)"},
        {":0200100041AD\n", "line 1: the record holds 1 data bytes, its count says 2"},
        {":00000006FA\n", "line 1: unknown record type 06"},
        {":0100000100FE\n", "line 1: the end-of-file record holds 1 data bytes, not 0"},
        {":0100000400FB\n", "line 1: the extended linear address record holds 1 data bytes, not 2"},
        {":00000001FF\n:0100100041AE\n", "line 2: text after the end-of-file record"},
        {":0100100041AE\n",
         "the file ends without an end-of-file record (:00000001FF): it is incomplete"},
        {"", "the file ends without an end-of-file record (:00000001FF): it is incomplete"},
        {":0300000041424337\n\n:0100010042BC\n:00000001FF\n",
         "line 3: address 000001 gets a byte twice (also on line 1)"},
        {":020000021000EC\n:0100000041BE\n:020000040001F9\n:0100000042BD\n:00000001FF\n",
         "line 4: address 010000 gets a byte twice (also on line 2)"},
        {":02000004FFFFFC\n:02FFFF0041427D\n:00000001FF\n",
         "line 2: the record reaches past address FFFFFFFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ReadIntelHex(c.text);
            ADD_FAILURE() << "no error";
        } catch (const EBlockFile& e) {
            // The whole message is compared, so a change to the reader's wording has to be made in
            // this table too.
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

} // namespace
} // namespace zembrit::blockfile
