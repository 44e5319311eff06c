// Bytes at addresses, as a block file holds them: runs of consecutive
// addresses in increasing order, none overlapping and none touching another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zembrit::blockfile {

// The most bytes a file may hold: the unit's whole memory, 64 KiB. A file
// with more cannot be a block of the unit, and reading stops there.
inline constexpr std::size_t kMostFileBytes = 0x10000;

// Why a file with more than kMostFileBytes bytes is refused.
std::string TooManyBytesText();

struct ByteRun {
    std::uint32_t address = 0; // of bytes[0]; bytes[i] is at address + i
    std::vector<std::uint8_t> bytes;
    bool operator==(const ByteRun&) const = default;
};

using ByteRuns = std::vector<ByteRun>;

// The bytes of a file's records, gathered in any order and then put in order.
class ByteRunsBuilder {
public:
    // Adds the bytes of the record on `line` (counted from 1), from `address`
    // on. Raises EBlockFile when they would reach past address 0xFFFFFFFF,
    // or bring the bytes added past kMostFileBytes.
    void Add(std::size_t line, std::uint64_t address, std::span<const std::uint8_t> bytes);

    // The runs, with neighbouring records joined. Raises EBlockFile, naming
    // the later line, when two records give a byte for the same address.
    ByteRuns Finish();

private:
    struct Record {
        std::size_t line;
        std::uint32_t address;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Record> records_;
    std::size_t bytes_ = 0; // in records_
};

// The number of bytes in `runs`.
std::size_t ByteCount(const ByteRuns& runs);

} // namespace zembrit::blockfile
