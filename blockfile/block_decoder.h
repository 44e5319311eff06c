// Decoding a block file as it is read.
#pragma once

#include "blockfile/block_format.h"
#include "blockfile/byte_runs.h"
#include "blockfile/intel_hex.h"
#include "blockfile/record_text.h"
#include "blockfile/s_records.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zembrit::blockfile {

// Decodes a file's contents piece by piece as they are read, and refuses them
// as soon as what has come shows that they are no block of the unit: a raw
// file at its first byte past kMostFileBytes, an Intel HEX or S-record file
// at the record whose data pass kMostFileBytes bytes, or at the line where
// it grows longer than RecordLines allows. So an endless file is refused
// after a bounded part of it, and the whole rule holds for a file on disk as
// for contents in memory.
class BlockDecoder {
public:
    // Raises EBlockFile for a hex dump, which is written only.
    BlockDecoder(BlockFormat format, std::uint32_t address);
    BlockDecoder(const BlockDecoder&) = delete;
    BlockDecoder& operator=(const BlockDecoder&) = delete;

    // The next piece of the contents. Raises EBlockFile.
    void Feed(std::string_view piece);

    // How many more bytes the contents may have: a reader that reads at most
    // one byte more meets the refusal of a file too long without reading on.
    std::uint64_t Room() const;

    // The bytes of the contents, once all are fed. Raises EBlockFile.
    ByteRuns Finish();

private:
    void Record(std::size_t line, std::string_view record);

    BlockFormat format_;
    std::uint32_t address_;
    std::string raw_;
    IntelHexReader intelHex_;
    SRecordReader sRecords_;
    RecordLines lines_;
};

} // namespace zembrit::blockfile
