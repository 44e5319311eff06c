// Each format through EncodeBlock and DecodeBlock, and a file by name.
#include "blockfile/block_file.h"
#include "blockfile/errors.h"
#include "tests/blockfile/test_blocks.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace zembrit::blockfile {
namespace {

namespace fs = std::filesystem;

TEST(BlockFile, EveryReadableFormatGivesBackTheBlockAtItsAddress) {
    // The pairs pick edges: no bytes at all, 17 bytes against 16, and blocks that run over 0xFFFF.
    // From 0xFFF0, 32 bytes end at 0x1000F, while 65535 bytes from 0x0001 end exactly at 0xFFFF.
    const std::pair<std::uint32_t, std::size_t> blocks[] = {
        {0x0000, 0},  {0x0401, 1},  {0x0400, 16},    {0x0401, 17},
        {0xFFF0, 32}, {0xFFF5, 32}, {0xFFFF, 34001}, {0x0001, 65535},
    };
    for (auto format : {BlockFormat::Binary, BlockFormat::IntelHex, BlockFormat::SRecords}) {
        for (const auto& [address, length] : blocks) {
            SCOPED_TRACE(std::string(FormatName(format)) + " " + std::to_string(address) + "+" +
                         std::to_string(length));
            // The address is also the seed, so blocks of equal length at different addresses hold
            // different bytes.
            const auto bytes = test::Pattern(length, address);
            const auto file = EncodeBlock(format, address, bytes);
            // A raw file has no address of its own: it is read at the one given.
            EXPECT_EQ(DecodeBlock(format, file, address), test::OneRun(address, bytes));
        }
    }
}

TEST(BlockFile, RawBytesAndTheDumpAreWhatTheyShow) {
    const std::vector<std::uint8_t> bytes = {'A', 'B', '\n', 0, 'C'};
    // The length 5 is needed because the text holds a NUL: without it the expected string would
    // stop after the newline.
    EXPECT_EQ(EncodeBlock(BlockFormat::Binary, 0x100, bytes), std::string("AB\n\0C", 5));
    EXPECT_EQ(EncodeBlock(BlockFormat::HexDump, 0x100, bytes).substr(0, 22),
              "000100  41 42 0A 00 43");
    // A dump can be written but not read back, which is why the round trip above leaves it out.
    EXPECT_THROW(DecodeBlock(BlockFormat::HexDump, "000100  41", 0x100), EBlockFile);
}

class BlockFileOnDisk : public ::testing::Test {
protected:
    fs::path Path(const std::string& name) const { return folder_ / name; }

private:
    zembrit::test::TempFolder folder_;
};

TEST_F(BlockFileOnDisk, ReadsAFileAndNamesItInEveryError) {
    const auto good = Path("good.hex");
    // The bytes 01, 00, 10, 00 and 41 add up to 52 in hex, and AE brings the sum to 00. The
    // temporary stream closes at the end of the statement, so the file is complete before it is
    // read.
    std::ofstream(good, std::ios::binary) << ":0100100041AE\n:00000001FF\n";
    // The given address 0 does not count here: the record's own 0x10 does.
    EXPECT_EQ(ReadBlockFile(good, BlockFormat::IntelHex, 0), (ByteRuns{{0x10, {'A'}}}));

    const auto bad = Path("bad.hex");
    std::ofstream(bad, std::ios::binary) << ":0100100041AE\n:0100100041AF\n";
    try {
        ReadBlockFile(bad, BlockFormat::IntelHex, 0);
        // Without this line a read that throws nothing would pass the test unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const EBlockFile& e) {
        EXPECT_EQ(e.Message(), "Cannot read " + bad.string() +
                                   ": line 2: checksum AF does not match the record, which "
                                   "needs AE");
    }

    const auto missing = Path("missing.bin");
    try {
        ReadBlockFile(missing, BlockFormat::Binary, 0);
        ADD_FAILURE() << "no error";
    } catch (const EBlockFile& e) {
        EXPECT_EQ(e.Message(), "Cannot read " + missing.string() + ": No such file or directory");
    }
}

} // namespace
} // namespace zembrit::blockfile
