// Comparing a file's runs with the unit's memory: the reads it makes (few,
// at most 65535 bytes, at 16-bit addresses) and the differences it lists.
#include "blockfile/compare_with_unit.h"
#include "tests/blockfile/test_blocks.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace zembrit::blockfile {
namespace {

using test::Bytes;

// 64 KiB of memory whose addresses wrap, and the reads made of it.
struct FakeUnit {
    // Starts as zeros, so addresses that were never Put read as 0.
    std::array<std::uint8_t, 65536> memory{};
    // Address and length of each read in the order made, which lets a test check how runs were
    // grouped and split.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> reads;

    // The returned function keeps a pointer to this unit, so the unit must outlive it and must not
    // be moved meanwhile.
    UnitReader Reader() {
        return [this](std::uint16_t address, std::uint16_t length) {
            reads.emplace_back(address, length);
            std::vector<std::uint8_t> bytes(length);
            for (std::size_t i = 0; i < length; ++i) {
                // The sum is wider than 16 bits, so the remainder does the wrapping: a read of 4
                // at 0xFFFE takes 0xFFFE, 0xFFFF, 0 and 1.
                bytes[i] = memory[(address + i) % memory.size()];
            }
            return bytes;
        };
    }
    // Takes the file's 32-bit addresses and wraps them as the reader does. Where more than 64 KiB
    // is put, later bytes replace earlier ones.
    void Put(std::uint32_t address, const std::vector<std::uint8_t>& bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            memory[(address + i) % memory.size()] = bytes[i];
        }
    }
};

TEST(CompareWithUnit, ListsEachDifferingByteUnderTheFilesAddress) {
    FakeUnit unit;
    unit.Put(0xC000, Bytes("RESIDENT"));
    // The file expects X and E at 0 and 1, and the unit has Z and E there, so one byte differs,
    // listed as 0x10000 and not as 0.
    unit.Put(0x0000, Bytes("ZEM"));
    // A file saved from 0xFFFE holds 0x10000 and 0x10001: the unit's 0 and 1.
    const ByteRuns file = {{0xC000, Bytes("RESIDENT")}, {0xFFFE, {0, 0, 'X', 'E'}}};
    const auto result = CompareWithUnit(file, unit.Reader());
    EXPECT_EQ(result.compared, 12u);
    EXPECT_EQ(result.differences, (std::vector<ByteChange>{{0x10000, 'X', 'Z'}}));
    EXPECT_EQ(unit.reads, (decltype(unit.reads){{0xC000, 8}, {0xFFFE, 4}}))
        << "runs far apart are read apart; a read wraps at 64 KiB";
}

TEST(CompareWithUnit, ReadsFarRunsApartAndLongRunsInPiecesOfAtMost65535Bytes) {
    struct Case {
        const char* name;
        ByteRuns file;
        std::vector<std::pair<std::uint16_t, std::uint16_t>> reads;
    };
    // A gap counts the addresses between two runs: from 0x100 to 0x1100 it is 0xFFF, or 4095, and
    // the joined read is 0x1001 long. In the last case 65000 + 10 + 600 is 65610, which leaves 75
    // bytes after a full read.
    const Case cases[] = {
        {"nothing to compare, nothing read", {}, {}},
        {"runs a gap of 4095 apart: one read",
         {{0x100, Bytes("A")}, {0x1100, Bytes("B")}},
         {{0x100, 0x1001}}},
        {"runs a gap of 4096 apart: two reads",
         {{0x100, Bytes("A")}, {0x1101, Bytes("B")}},
         {{0x100, 1}, {0x1101, 1}}},
        {"a run of 65536 bytes: 65535, then 1",
         {{0x10, std::vector<std::uint8_t>(65536)}},
         {{0x10, 0xFFFF}, {0x0F, 1}}},
        {"a near run after a full read starts its own",
         {{0x0, std::vector<std::uint8_t>(65535, 'A')}, {0x10000, Bytes("A")}},
         {{0, 0xFFFF}, {0, 1}}},
        {"a join stops at 65535 bytes and goes on in the next read",
         {{0x0, std::vector<std::uint8_t>(65000)}, {65010, std::vector<std::uint8_t>(600)}},
         {{0, 0xFFFF}, {0xFFFF, 75}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new unit for each case, so that its list of reads starts empty.
        FakeUnit unit;
        for (const auto& run : c.file) {
            unit.Put(run.address, run.bytes);
        }
        const auto result = CompareWithUnit(c.file, unit.Reader());
        EXPECT_EQ(unit.reads, c.reads);
        // Bytes read merely to bridge a gap do not count: the joined read of 4097 bytes compares
        // 2.
        EXPECT_EQ(result.compared, ByteCount(c.file));
        EXPECT_TRUE(result.differences.empty()) << "the unit holds the file";
    }
}

TEST(CompareWithUnit, EveryByteOfALongFileIsComparedOnce) {
    FakeUnit unit;
    const auto pattern = test::Pattern(65536 + 100);
    unit.Put(0x20, pattern); // the last 100 bytes overwrite the first 100
    const ByteRuns file = {{0x20, pattern}};
    const auto result = CompareWithUnit(file, unit.Reader());
    // The unit holds the file's later bytes at the first 100 addresses.
    ASSERT_EQ(
        result.differences.size(), 100u - [&] {
            // Where the pattern happens to hold the same value 65536 bytes apart, overwriting
            // changed nothing, so those addresses are taken off the 100 expected differences.
            std::size_t same = 0;
            for (std::size_t i = 0; i < 100; ++i) {
                same += pattern[i] == pattern[65536 + i];
            }
            return same;
        }());
    for (const auto& d : result.differences) {
        EXPECT_LT(d.address, 0x20u + 100);
        // The file's byte is the value before and the unit's byte the value after; subtracting
        // 0x20 turns the address into an index of the pattern.
        EXPECT_EQ(d.before, pattern[d.address - 0x20]);
        EXPECT_EQ(d.after, pattern[d.address - 0x20 + 65536]);
    }
}

TEST(CompareWithUnit, AFailedReadPassesUnchanged) {
    const ByteRuns file = {{0x100, Bytes("A")}};
    EXPECT_THROW(CompareWithUnit(file,
                                 [](std::uint16_t, std::uint16_t) -> std::vector<std::uint8_t> {
                                     // The reader's own exception type must reach the caller, not
                                     // one wrapped as a file error.
                                     throw std::runtime_error("no answer");
                                 }),
                 std::runtime_error);
}

} // namespace
} // namespace zembrit::blockfile
