// The hex dump: each row labelled with the remote address of its first byte.
#include "blockfile/hex_dump.h"
#include "tests/blockfile/test_blocks.h"

#include <gtest/gtest.h>

namespace zembrit::blockfile {
namespace {

using test::Bytes;

// Lays a block out as text, sixteen bytes to a row: address, bytes in hex, then the same bytes as
// characters. HexDumpText counts rows from the block's own start and not from a multiple of 16, so
// a block at 0x0401 has its second row at 0x0411. The table compares whole texts, so blanks and
// line ends matter as well.
TEST(HexDump, LabelsEachRowWithTheRemoteAddressOfItsFirstByte) {
    struct Case {
        const char* name;
        std::uint32_t address;
        std::vector<std::uint8_t> bytes;
        std::string text;
    };
    // A missing byte leaves three blanks, and two more come before the characters: a last row of 4
    // bytes has 12 * 3 + 2 blanks, which keeps the character column in line. Six digits are the
    // least width of a label, not a limit.
    const Case cases[] = {
        {"a full row and a short one", 0x0000, Bytes("ZEMBRIT EMULATED REM"),
         "000000  5A 45 4D 42 52 49 54 20 45 4D 55 4C 41 54 45 44  ZEMBRIT EMULATED\n"
         "000010  20 52 45 4D" +
             std::string(12 * 3 + 2, ' ') + " REM\n"},
        {"an odd address: rows start at the block's first byte", 0x0401, Bytes("ABCDEFGHIJKLMNOPQ"),
         "000401  41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  ABCDEFGHIJKLMNOP\n"
         "000411  51" +
             std::string(15 * 3 + 2, ' ') + "Q\n"},
        {"crossing 0xFFFF: the label is not reduced to 16 bits", 0xFFF0,
         std::vector<std::uint8_t>(32, 0x41),
         "00FFF0  41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41  AAAAAAAAAAAAAAAA\n"
         "010000  41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41  AAAAAAAAAAAAAAAA\n"},
        {"bytes outside 32 to 126 as dots; blank and tilde as they are",
         0x4E,
         {0x1F, 0x7F, 0x80, 0x20, 0x7E, 0x00, 0xFF},
         "00004E  1F 7F 80 20 7E 00 FF" + std::string(9 * 3 + 2, ' ') + "... ~..\n"},
        {"empty: no line", 0xC000, {}, ""},
        {"an address of more than six digits",
         0x12345678,
         {0x41},
         "12345678  41" + std::string(15 * 3 + 2, ' ') + "A\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HexDumpText(c.address, c.bytes), c.text);
    }
}

} // namespace
} // namespace zembrit::blockfile
