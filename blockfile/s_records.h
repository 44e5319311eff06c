// Motorola S-records: text records "S<type><count><address><data><checksum>",
// one per line; the count covers address, data and checksum, and the checksum
// is the ones' complement of the low byte of the sum of count, address and
// data.
//
// Written: an S0 header (address 0000, the text "ZEMBRIT"); data records of up
// to 16 bytes, S1 (16-bit addresses) when the block's last address fits 16
// bits, else S2 (24 bits), else S3 (32 bits); an S5 count of the data records
// (S6 above 65535 records); the termination S9, S8 or S7, matching the data
// records, which carries the block's first address as the start address.
// Lines end in "\n".
//
// Read: S0 (passed over), S1, S2, S3 data, S5 and S6 counts (which must match
// the data records before them), S7, S8, S9 terminations (their start address
// passed over). Every record's count and checksum are verified; nothing but
// blank lines may follow a termination, and it must be there: a file without
// it is incomplete (a writer that knows no start address gives 0). A file may
// hold at most kMostFileBytes bytes of data, and its text is bounded as
// RecordLines bounds it.
#pragma once

#include "blockfile/byte_runs.h"
#include "blockfile/record_reader.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zembrit::blockfile {

// The header text of the S0 record that WriteSRecords writes.
inline constexpr std::string_view kSRecordHeader = "ZEMBRIT";

// The file for `bytes` at `address` on. The last byte's address must fit 32
// bits (raises std::invalid_argument otherwise).
std::string WriteSRecords(std::uint32_t address, std::span<const std::uint8_t> bytes);

// Reads a file record by record, as its lines arrive; Finish raises
// EBlockFile when the termination record is missing.
class SRecordReader : public RecordReader {
public:
    SRecordReader();
    void Record(std::size_t line, std::string_view record) override;

private:
    std::size_t dataRecords_ = 0;
};

// The bytes a whole file holds. Raises EBlockFile "line N: reason".
ByteRuns ReadSRecords(std::string_view text);

} // namespace zembrit::blockfile
