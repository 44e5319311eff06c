/*
 * Sends file contents down one of two paths by format. Raw bytes gather in one string, while text
 * goes to a line splitter that calls back into Record, which passes each record to the reader of
 * its format. Finish then turns what was fed into runs.
 */
#include "blockfile/block_decoder.h"

#include "blockfile/errors.h"

namespace zembrit::blockfile {

// The line callback captures this, so the decoder must stay where it was built.
BlockDecoder::BlockDecoder(BlockFormat format, std::uint32_t address)
    : format_(format), address_(address),
      lines_([this](std::size_t line, std::string_view record) { Record(line, record); }) {
    if (format == BlockFormat::HexDump) {
        throw EBlockFile("a hex dump is written only, not read back; use bin, ihex or srec");
    }
}

void BlockDecoder::Feed(std::string_view piece) {
    if (format_ != BlockFormat::Binary) {
        lines_.Feed(piece);
        return;
    }
    if (piece.size() > kMostFileBytes - raw_.size()) {
        throw EBlockFile(TooManyBytesText());
    }
    raw_ += piece;
}

std::uint64_t BlockDecoder::Room() const {
    return format_ == BlockFormat::Binary ? kMostFileBytes - raw_.size() : lines_.Room();
}

ByteRuns BlockDecoder::Finish() {
    if (format_ == BlockFormat::IntelHex) {
        lines_.End();
        return intelHex_.Finish();
    }
    if (format_ == BlockFormat::SRecords) {
        lines_.End();
        return sRecords_.Finish();
    }
    if (raw_.empty()) {
        return {};
    }
    // The sum is taken in 64 bits so that it cannot wrap: one byte at FFFFFFFF passes, two are
    // refused.
    if (std::uint64_t{address_} + raw_.size() - 1 > 0xFFFFFFFF) {
        throw EBlockFile("the file reaches past address FFFFFFFF");
    }
    return {{address_, {raw_.begin(), raw_.end()}}};
}

void BlockDecoder::Record(std::size_t line, std::string_view record) {
    if (format_ == BlockFormat::IntelHex) {
        intelHex_.Record(line, record);
    } else {
        sRecords_.Record(line, record);
    }
}

} // namespace zembrit::blockfile
