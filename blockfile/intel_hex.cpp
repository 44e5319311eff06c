/*
 * Turns a block into Intel HEX text and such text back into byte runs. The writer walks the block
 * once, cutting it into records and announcing a change of the upper address half before the data
 * that needs it. The reader works as a small state machine: address records set base_ and
 * segmented_, later data records are placed by them, and runs_ gathers the bytes. The order of
 * records therefore matters, while overlaps come to light only when the base class finishes.
 */
#include "blockfile/intel_hex.h"

#include "blockfile/errors.h"
#include "blockfile/record_text.h"

#include <algorithm>
#include <vector>

namespace zembrit::blockfile {

namespace {

constexpr std::size_t kBytesPerRecord = 16;
constexpr std::uint64_t kSegment = 0x10000;

enum RecordType : std::uint8_t {
    kData = 0x00,
    kEndOfFile = 0x01,
    kSegmentAddress = 0x02,
    kStartSegmentAddress = 0x03,
    kLinearAddress = 0x04,
    kStartLinearAddress = 0x05,
};

void AppendRecord(std::string& text, std::uint8_t type, std::uint16_t offset,
                  std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> record{static_cast<std::uint8_t>(data.size()),
                                     static_cast<std::uint8_t>(offset >> 8),
                                     static_cast<std::uint8_t>(offset & 0xFF), type};
    record.insert(record.end(), data.begin(), data.end());
    // The two's complement makes all the record's bytes add up to 0 modulo 256: 00 00 00 01 needs
    // FF.
    record.push_back(static_cast<std::uint8_t>(-ByteSum(record)));
    AppendRecordLine(text, ":", record);
}

} // namespace

std::string WriteIntelHex(std::uint32_t address, std::span<const std::uint8_t> bytes) {
    CheckBlockAddresses(address, bytes.size());
    std::string text;
    std::uint32_t upper = 0; // the upper 16 bits in force
    std::uint64_t at = address;
    for (std::size_t done = 0; done < bytes.size();) {
        const auto high = static_cast<std::uint32_t>(at >> 16);
        if (high != upper) {
            const std::uint8_t value[] = {static_cast<std::uint8_t>(high >> 8),
                                          static_cast<std::uint8_t>(high & 0xFF)};
            AppendRecord(text, kLinearAddress, 0, value);
            upper = high;
        }
        // The third limit stops a record at a 64 KiB boundary, so the offset never wraps inside
        // it. For 32 bytes at 0xFFF8 the data records hold 8, 16 and 8 bytes, with an address
        // record after the first.
        const std::size_t size = std::min<std::uint64_t>(
            {kBytesPerRecord, bytes.size() - done, kSegment - (at & 0xFFFF)});
        AppendRecord(text, kData, static_cast<std::uint16_t>(at & 0xFFFF),
                     bytes.subspan(done, size));
        done += size;
        at += size;
    }
    AppendRecord(text, kEndOfFile, 0, {});
    return text;
}

void IntelHexReader::Record(std::size_t line, std::string_view record) {
    const std::string at = LinePrefix(line);
    if (ended_) {
        throw EBlockFile(at + "text after the end-of-file record");
    }
    // front() needs a record that is not empty; RecordLines drops blank lines before they get
    // here.
    if (record.front() != ':') {
        throw EBlockFile(at + "a record begins with ':'");
    }
    const auto bytes = HexPairs(record.substr(1), line);
    // Count, two offset bytes, type and checksum make five; with fewer, the fixed positions read
    // below would not exist.
    if (bytes.size() < 5) {
        throw EBlockFile(at + "too short for a record (" + std::to_string(bytes.size()) +
                         " bytes, at least 5)");
    }
    const std::size_t count = bytes[0];
    if (bytes.size() - 5 != count) {
        throw EBlockFile(at + "the record holds " + std::to_string(bytes.size() - 5) +
                         " data bytes, its count says " + std::to_string(count));
    }
    // The body leaves the checksum out, so that its part from index 4 on is exactly the data.
    const std::span<const std::uint8_t> body(bytes.data(), bytes.size() - 1);
    CheckChecksum(at, bytes.back(), static_cast<std::uint8_t>(-ByteSum(body)));
    const std::uint32_t offset = BigEndian(body.subspan(1, 2));
    const std::uint8_t type = bytes[3];
    const auto data = body.subspan(4);
    const auto needCount = [&](std::size_t wanted, const char* what) {
        if (count != wanted) {
            throw EBlockFile(at + "the " + what + " record holds " + std::to_string(count) +
                             " data bytes, not " + std::to_string(wanted));
        }
    };
    switch (type) {
    case kData:
        // A record ending exactly at the boundary does not wrap. Offset 0xFFFE with 4 bytes puts 2
        // at base_ + 0xFFFE and 2 at base_ itself.
        if (segmented_ && offset + count > kSegment) {
            // Under a segment address the offset wraps within its segment.
            const std::size_t first = kSegment - offset;
            runs_.Add(line, base_ + offset, data.first(first));
            runs_.Add(line, base_, data.subspan(first));
        } else {
            runs_.Add(line, base_ + offset, data);
        }
        break;
    case kEndOfFile:
        needCount(0, "end-of-file");
        ended_ = true;
        break;
    case kSegmentAddress:
        needCount(2, "extended segment address");
        // A segment address counts in units of 16 bytes: 0x1234 gives the base 0x12340.
        base_ = std::uint64_t{BigEndian(data)} << 4;
        segmented_ = true;
        break;
    case kLinearAddress:
        needCount(2, "extended linear address");
        base_ = std::uint64_t{BigEndian(data)} << 16;
        segmented_ = false;
        break;
    case kStartSegmentAddress:
        needCount(4, "start segment address");
        break;
    case kStartLinearAddress:
        needCount(4, "start linear address");
        break;
    default: {
        std::string message = at + "unknown record type ";
        AppendHexByte(message, type);
        throw EBlockFile(message);
    }
    }
}

IntelHexReader::IntelHexReader()
    : RecordReader("the file ends without an end-of-file record (:00000001FF): it is "
                   "incomplete") {}

ByteRuns ReadIntelHex(std::string_view text) {
    return ReadRecordFile<IntelHexReader>(text);
}

} // namespace zembrit::blockfile
