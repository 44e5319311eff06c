// Our Intel HEX and S-record files against an independent implementation of
// both formats: Debian's srecord tools. srec_cmp and srec_cat read what we
// write (checksums verified, every byte at its address), and our readers read
// what srec_cat writes. Skipped only where the tools are not installed.
#include "blockfile/block_file.h"
#include "blockfile/errors.h"
#include "tests/blockfile/test_blocks.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <unistd.h>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <system_error>

namespace zembrit::blockfile {
namespace {

namespace fs = std::filesystem;

// The tool's path if it is on the PATH.
std::optional<fs::path> FindTool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
        std::error_code error;
        if (fs::is_regular_file(candidate, error) && (fs::status(candidate, error).permissions() &
                                                      fs::perms::owner_exec) != fs::perms::none) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::string Hex(std::uint64_t value) {
    std::ostringstream text;
    text << "0x" << std::hex << value;
    return text.str();
}

struct Block {
    std::uint32_t address;
    std::size_t length;
};

// Even and odd addresses, empty, one byte, the largest block, across 0xFFFF.
constexpr Block kBlocks[] = {
    {0x0400, 0},     {0x0401, 0},  {0x0400, 1},  {0x0401, 1},     {0x0400, 34001},
    {0x0401, 34001}, {0xFFF0, 32}, {0xFFF5, 32}, {0xFFFF, 34001}, {0x0000, 65535},
};

class IndependentReader : public ::testing::Test {
protected:
    void SetUp() override {
        srecCat_ = FindTool("srec_cat");
        srecCmp_ = FindTool("srec_cmp");
        if (!srecCat_ || !srecCmp_ || !FindTool("srec_info")) {
            GTEST_SKIP() << "srec_cat, srec_cmp and srec_info (Debian package srecord) are not "
                            "installed";
        }
    }

    // Runs a command line of the srecord tools; returns its exit status and
    // keeps what it printed in `output`.
    int Run(const std::string& command) {
        const auto log = folder_ / "log";
        const int status = std::system((command + " > '" + log.string() + "' 2>&1").c_str());
        output = zembrit::test::ReadFile(log);
#ifdef _WIN32
        return status;
#else
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    }

    fs::path Write(const std::string& name, const std::string& contents) {
        const auto path = folder_ / name;
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

    std::string Quoted(const fs::path& path) {
        return "'" + path.string() + "'";
    }

    std::optional<fs::path> srecCat_, srecCmp_;
    zembrit::test::TempFolder folder_;
    std::string output;
};

struct Written {
    BlockFormat format;
    const char* name;
    const char* option; // srecord's name of the format
};
constexpr Written kFormats[] = {
    {BlockFormat::IntelHex, "block.hex", "-Intel"},
    {BlockFormat::SRecords, "block.srec", "-Motorola"},
};

TEST_F(IndependentReader, SrecordReadsOurFilesByteForByteAtTheirAddresses) {
    for (const auto& block : kBlocks) {
        const auto bytes = test::Pattern(block.length, block.address);
        const auto raw = Write("block.bin", std::string(bytes.begin(), bytes.end()));
        for (const auto& format : kFormats) {
            SCOPED_TRACE(std::string(format.name) + " at " + Hex(block.address) + ", " +
                         std::to_string(block.length) + " bytes");
            const auto file = Write(format.name, EncodeBlock(format.format, block.address, bytes));
            if (block.length == 0 && format.format == BlockFormat::IntelHex) {
                // srecord reads no Intel HEX file without data, not even its
                // own: ours is then what it writes itself.
                const auto theirs = folder_ / "theirs.hex";
                ASSERT_EQ(Run(srecCat_->string() + " " + Quoted(raw) + " -Binary -o " +
                              Quoted(theirs) + " -Intel"),
                          0)
                    << output;
                EXPECT_EQ(zembrit::test::ReadFile(file), zembrit::test::ReadFile(theirs));
                continue;
            }
            if (format.format == BlockFormat::SRecords) {
                // The header and the start address, as srecord reads them.
                ASSERT_EQ(
                    Run(FindTool("srec_info")->string() + " " + Quoted(file) + " " + format.option),
                    0)
                    << output;
                char start[16];
                std::snprintf(start, sizeof start, "%08X", block.address);
                EXPECT_NE(output.find("Header: \"ZEMBRIT\""), std::string::npos) << output;
                EXPECT_NE(output.find(std::string("Execution Start Address: ") + start),
                          std::string::npos)
                    << output;
            }
            // The same bytes at the same addresses as the raw block put there.
            EXPECT_EQ(Run(srecCmp_->string() + " " + Quoted(file) + " " + format.option + " " +
                          Quoted(raw) + " -Binary -offset " + Hex(block.address)),
                      0)
                << output;
            // Moved down to 0 and written raw: exactly the block, nothing before it.
            const auto back = folder_ / "back.bin";
            ASSERT_EQ(Run(srecCat_->string() + " " + Quoted(file) + " " + format.option +
                          " -offset -" + Hex(block.address) + " -o " + Quoted(back) + " -Binary"),
                      0)
                << output;
            EXPECT_EQ(zembrit::test::ReadFile(back), zembrit::test::ReadFile(raw));
        }
    }
}

TEST_F(IndependentReader, SrecordCatchesAByteMovedInOurFile) {
    // The check above would pass a writer that put every byte one address off
    // only if srec_cmp ignored addresses: it does not.
    const auto bytes = test::Pattern(40, 3);
    const auto raw = Write("block.bin", std::string(bytes.begin(), bytes.end()));
    const auto file = Write("block.hex", EncodeBlock(BlockFormat::IntelHex, 0x0401, bytes));
    EXPECT_NE(Run(srecCmp_->string() + " " + Quoted(file) + " -Intel " + Quoted(raw) +
                  " -Binary -offset 0x400"),
              0);
}

TEST_F(IndependentReader, OurReadersReadWhatSrecCatWrites) {
    // srec_cat's own habits: 32 bytes a record, records across 64 KiB,
    // S1 and S2 mixed or S3 throughout, a count; the termination (and Intel
    // HEX's start address record) once it is given a start address.
    const char* variants[] = {"-Intel", "-Motorola", "-Motorola -address-length=4",
                              "-Intel -Output_Block_Size=16"};
    for (const auto& block : kBlocks) {
        const auto bytes = test::Pattern(block.length, block.address + 7);
        const auto raw = Write("block.bin", std::string(bytes.begin(), bytes.end()));
        for (const char* variant : variants) {
            SCOPED_TRACE(std::string(variant) + " at " + Hex(block.address) + ", " +
                         std::to_string(block.length) + " bytes");
            const auto file = folder_ / "theirs";
            ASSERT_EQ(Run(srecCat_->string() + " " + Quoted(raw) + " -Binary -offset " +
                          Hex(block.address) + " -execution-start-address=" + Hex(block.address) +
                          " -o " + Quoted(file) + " " + variant),
                      0)
                << output;
            const auto format = std::string(variant).starts_with("-Intel") ? BlockFormat::IntelHex
                                                                           : BlockFormat::SRecords;
            EXPECT_EQ(ReadBlockFile(file, format, 0), test::OneRun(block.address, bytes));
        }
    }
}

TEST_F(IndependentReader, SrecCatsSRecordsWithoutAStartAddressAreIncomplete) {
    // Without a start address srec_cat ends its S-records without a
    // termination, and a truncated file looks just the same.
    const auto raw = Write("block.bin", "ABC");
    const auto file = folder_ / "theirs.srec";
    ASSERT_EQ(Run(srecCat_->string() + " " + Quoted(raw) + " -Binary -offset 0x400 -o " +
                  Quoted(file) + " -Motorola"),
              0)
        << output;
    try {
        ReadBlockFile(file, BlockFormat::SRecords, 0);
        ADD_FAILURE() << "no error";
    } catch (const EBlockFile& e) {
        EXPECT_EQ(e.Message(), "Cannot read " + file.string() +
                                   ": the file ends without a termination record (S7, S8 or "
                                   "S9): it is incomplete");
    }
}

} // namespace
} // namespace zembrit::blockfile
