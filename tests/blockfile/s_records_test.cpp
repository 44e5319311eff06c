// Motorola S-records: the exact records written (type by address range, the
// header, the count, the termination), what the reader takes, and each reason
// it refuses a file.
#include "blockfile/errors.h"
#include "blockfile/s_records.h"
#include "tests/blockfile/test_blocks.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zembrit::blockfile {
namespace {

using test::Bytes;

// Writes blocks as Motorola S-records and reads such text back, with this header record expected
// at the top of what WriteSRecords makes. The first table holds the writer to exact text and
// passes the same text to ReadSRecords; the later ones give the reader other writers' files and
// broken ones. A record's count covers address, data and checksum: 0A here is 2 + 7 + 1. The
// checksum is the complement of the low byte of the sum, 27 in hex here, giving D8.
constexpr char kHeader[] = "S00A00005A454D42524954D8\n"; // "ZEMBRIT"

TEST(SRecords, WritesS1S2OrS3ByTheLastAddressWithHeaderCountAndStart) {
    std::vector<std::uint8_t> seventeen(17);
    for (std::size_t i = 0; i < seventeen.size(); ++i) {
        seventeen[i] = static_cast<std::uint8_t>(i);
    }
    // The byte that goes alone into the second record gets a value unlike the counting ones before
    // it.
    seventeen[16] = 0xFF;
    struct Case {
        const char* name;
        std::uint32_t address;
        std::vector<std::uint8_t> bytes;
        std::string records; // after the header
    };
    // The last address picks one record type for the whole block: 0xFFF8 + 16 is 0x10008, which
    // needs 24 bits, so even the record at 0xFFF8 is an S2 and the end is an S8. The S5 record
    // counts data records without the header, and the termination repeats the block's start
    // address.
    const Case cases[] = {
        {"odd address within 16 bits: S1, S5, S9", 0x0401, Bytes("ABC"),
         "S10604014142432E\nS5030001FB\nS9030401F7\n"},
        {"crossing 0xFFFF: S2 throughout, S8", 0xFFF8, seventeen,
         "S21400FFF8000102030405060708090A0B0C0D0E0F7C\nS205010008FFF2\nS5030002FA\n"
         "S80400FFF804\n"},
        {"beyond 24 bits: S3, S7",
         0x12345678,
         {0x01},
         "S3061234567801E4\nS5030001FB\nS70512345678E6\n"},
        {"empty: a count of 0, the start address", 0xC000, {}, "S5030000FC\nS903C0003C\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WriteSRecords(c.address, c.bytes), kHeader + c.records);
        EXPECT_EQ(ReadSRecords(kHeader + c.records), test::OneRun(c.address, c.bytes));
    }
}

TEST(SRecords, RefusesToWritePastTheLast32BitAddress) {
    // A would fit at the last address, but B would need a 33-bit one.
    EXPECT_THROW(WriteSRecords(0xFFFFFFFF, Bytes("AB")), std::invalid_argument);
}

TEST(SRecords, ReadsWhatOtherWritersWrite) {
    struct Case {
        const char* name;
        std::string text;
        ByteRuns runs;
    };
    // The termination need not match the data records: S1 data may end with S7, and S1 mixed with
    // S2 with S8. The S1 records at 0x22 and 0x20 come in the wrong order and still become one
    // run, "ABC" at 0x20.
    const Case cases[] = {
        {"no header, no count; lower-case digits, CRLF and blank lines",
         "\r\nS10604014142432e\r\n\r\nS9030000fc\r\n\r\n",
         {{0x401, Bytes("ABC")}}},
        {"S1 and S2 mixed, out of order, joined where they touch; S8",
         "S10400224396\nS1050020414257\nS205010008FFF2\nS804000000FB\n",
         {{0x20, Bytes("ABC")}, {0x10008, {0xFF}}}},
        {"a header with any text, a count that matches; S7",
         "S00600004844521B\nS10604014142432E\nS5030001FB\nS70500000000FA\n",
         {{0x401, Bytes("ABC")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadSRecords(c.text), c.runs);
    }
}

TEST(SRecords, RefusesAFileWithTheLineAndTheReason) {
    struct Case {
        std::string text;
        std::string message;
    };
    // The checks differ in what they measure. S107 promises 7 bytes where 6 follow, while S1020000
    // keeps its promise of 2 but has no room for a two-byte address and a checksum. For the
    // overlap, the first record fills 0x20 and 0x21 and the second starts at 0x21, so the error
    // names 0x21 and both lines. An S5 record does not stand in for the termination.
    const Case cases[] = {
        {"S10604014142432E\nS10604014142432F\n",
         "line 2: checksum 2F does not match the record, which needs 2E"},
        {"S10604014142432E\n:0100100041AE\n", "line 2: a record begins with 'S'"},
        {"S40604014142432E\n", "line 1: unknown record type 'S4'"},
        {"SX0604014142432E\n", "line 1: unknown record type 'SX'"},
        {"S\n", "line 1: unknown record type 'S'"},
        {"S1\n", "line 1: the record has no count"},
        {"S10704014142432E\n", "line 1: the record holds 6 bytes after its count, its count "
                               "says 7"},
        {"S1020000\n", "line 1: too short for an S1 record (2 bytes after its count, at least 3)"},
        {"S10604014142432E\nS5030003F9\n",
         "line 2: the count record says 3 data records, the file has 1"},
        {"S10604014142432E\nS9030401F7\nS10604014142432E\n",
         "line 3: text after the termination record"},
        {"S1050020414257\nS1050021424354\n",
         "line 2: address 000021 gets a byte twice (also on line 1)"},
        {"S307FFFFFFFF414279\n", "line 1: the record reaches past address FFFFFFFF"},
        {"S10604014142432\n", "line 1: an odd number of hex digits"},
        // Without its termination a file is incomplete, as an Intel HEX file
        // without its end-of-file record is.
        {"S00600004844521B\nS10604014142432E\nS5030001FB\n",
         "the file ends without a termination record (S7, S8 or S9): it is incomplete"},
        {"S10604014142432E\n",
         "the file ends without a termination record (S7, S8 or S9): it is incomplete"},
        {"", "the file ends without a termination record (S7, S8 or S9): it is incomplete"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ReadSRecords(c.text);
            // Keeps a case from passing when the reader accepts the text without throwing.
            ADD_FAILURE() << "no error";
        } catch (const EBlockFile& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

} // namespace
} // namespace zembrit::blockfile
