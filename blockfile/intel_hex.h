// Intel HEX: text records ":LLAAAATT<data>CC", one per line.
//
// Written: data records (type 00) of up to 16 bytes, none crossing a 64 KiB
// boundary; an extended linear address record (type 04) before the first data
// record whenever the upper 16 bits of the address are not those in force
// (0 at the start), so a block that passes 0xFFFF carries one; the
// end-of-file record (type 01) last. Lines end in "\n".
//
// Read: data (00), end of file (01), extended segment (02) and extended linear
// (04) addresses; the start addresses (03, 05) are checked and passed over.
// Every record's count and checksum are verified. A data record's addresses
// run on past a 64 KiB boundary under an extended linear address (or none),
// and wrap within the segment under an extended segment address, as the
// format defines. Nothing but blank lines may follow the end-of-file record,
// and it must be there: a file without it is incomplete. A file may hold at
// most kMostFileBytes bytes of data, and its text is bounded as RecordLines
// bounds it.
#pragma once

#include "blockfile/byte_runs.h"
#include "blockfile/record_reader.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zembrit::blockfile {

// The file for `bytes` at `address` on. The last byte's address must fit 32
// bits (raises std::invalid_argument otherwise).
std::string WriteIntelHex(std::uint32_t address, std::span<const std::uint8_t> bytes);

// Reads a file record by record, as its lines arrive; Finish raises
// EBlockFile when the end-of-file record is missing.
class IntelHexReader : public RecordReader {
public:
    IntelHexReader();
    void Record(std::size_t line, std::string_view record) override;

private:
    std::uint64_t base_ = 0;
    bool segmented_ = false; // an extended segment address is in force
};

// The bytes a whole file holds. Raises EBlockFile "line N: reason".
ByteRuns ReadIntelHex(std::string_view text);

} // namespace zembrit::blockfile
