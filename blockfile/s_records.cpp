/*
 * Writes a block as S-records and reads such text back into byte runs. AppendRecord builds every
 * written record, with kAddressBytes giving the width of the address field for its type; the
 * reader uses the same table to tell address from data. The block's last address fixes one data
 * type for the whole file, and the termination type follows from it. While reading, dataRecords_
 * counts the data records so far, so a count record is checked against those before it.
 */
#include "blockfile/s_records.h"

#include "blockfile/errors.h"
#include "blockfile/record_text.h"

#include <algorithm>
#include <vector>

namespace zembrit::blockfile {

namespace {

constexpr std::size_t kBytesPerRecord = 16;
constexpr std::size_t kMaxS5Count = 0xFFFF;

// The bytes of a record type's address field; 0 for the reserved S4.
constexpr std::size_t kAddressBytes[10] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};

void AppendRecord(std::string& text, int type, std::uint32_t address,
                  std::span<const std::uint8_t> data) {
    const std::size_t addressBytes = kAddressBytes[type];
    // The count takes in the address, the data and the checksum byte: 2 + 16 + 1 = 19, written 13,
    // for a full S1 record.
    std::vector<std::uint8_t> record{static_cast<std::uint8_t>(addressBytes + data.size() + 1)};
    // The test reads i before lowering it, so the unsigned index stops after 0; the highest
    // address byte goes out first.
    for (std::size_t i = addressBytes; i-- > 0;) {
        record.push_back(static_cast<std::uint8_t>(address >> (8 * i)));
    }
    record.insert(record.end(), data.begin(), data.end());
    // For the bytes 03 00 00 the sum is 3 and the checksum FC.
    record.push_back(static_cast<std::uint8_t>(~ByteSum(record)));
    const char start[] = {'S', static_cast<char>('0' + type)};
    AppendRecordLine(text, {start, sizeof start}, record);
}

} // namespace

std::string WriteSRecords(std::uint32_t address, std::span<const std::uint8_t> bytes) {
    CheckBlockAddresses(address, bytes.size());
    // An empty block has no last byte, so its own address stands in; subtracting 1 would wrap at
    // address 0.
    const std::uint64_t last = bytes.empty() ? address : std::uint64_t{address} + bytes.size() - 1;
    // 32 bytes at 0xFFF8 end at 0x10017, so both data records are S2, though the first begins
    // below 0x10000.
    const int dataType = last <= 0xFFFF ? 1 : last <= 0xFFFFFF ? 2 : 3;

    std::string text;
    const auto* header = reinterpret_cast<const std::uint8_t*>(kSRecordHeader.data());
    AppendRecord(text, 0, 0, {header, kSRecordHeader.size()});
    std::size_t records = 0;
    for (std::size_t done = 0; done < bytes.size(); ++records) {
        const std::size_t size = std::min(kBytesPerRecord, bytes.size() - done);
        AppendRecord(text, dataType, static_cast<std::uint32_t>(address + done),
                     bytes.subspan(done, size));
        done += size;
    }
    AppendRecord(text, records <= kMaxS5Count ? 5 : 6, static_cast<std::uint32_t>(records), {});
    // Types 1, 2 and 3 pair with 9, 8 and 7, which have the same address width in kAddressBytes.
    AppendRecord(text, 10 - dataType, address, {});
    return text;
}

void SRecordReader::Record(std::size_t line, std::string_view record) {
    const std::string at = LinePrefix(line);
    if (ended_) {
        throw EBlockFile(at + "text after the termination record");
    }
    if (record.front() != 'S') {
        throw EBlockFile(at + "a record begins with 'S'");
    }
    // Letting only digits through keeps the index into kAddressBytes within its ten entries.
    if (record.size() < 2 || record[1] < '0' || record[1] > '9' || record[1] == '4') {
        throw EBlockFile(at + "unknown record type '" + std::string(record.substr(0, 2)) + "'");
    }
    const int type = record[1] - '0';
    const auto bytes = HexPairs(record.substr(2), line);
    if (bytes.empty()) {
        throw EBlockFile(at + "the record has no count");
    }
    const std::size_t count = bytes[0];
    if (bytes.size() - 1 != count) {
        throw EBlockFile(at + "the record holds " + std::to_string(bytes.size() - 1) +
                         " bytes after its count, its count says " + std::to_string(count));
    }
    const std::size_t addressBytes = kAddressBytes[type];
    // Ensures that the address and checksum are there, so the subspans below stay in range; a data
    // record with no data passes.
    if (count < addressBytes + 1) {
        throw EBlockFile(at + "too short for an S" + std::to_string(type) + " record (" +
                         std::to_string(count) + " bytes after its count, at least " +
                         std::to_string(addressBytes + 1) + ")");
    }
    const std::span<const std::uint8_t> body(bytes.data(), bytes.size() - 1);
    CheckChecksum(at, bytes.back(), static_cast<std::uint8_t>(~ByteSum(body)));
    const std::uint32_t address = BigEndian(body.subspan(1, addressBytes));
    const auto data = body.subspan(1 + addressBytes);
    switch (type) {
    case 1:
    case 2:
    case 3:
        runs_.Add(line, address, data);
        ++dataRecords_;
        break;
    case 5:
    case 6:
        if (!data.empty()) {
            throw EBlockFile(at + "a count record carries no data");
        }
        if (address != dataRecords_) {
            throw EBlockFile(at + "the count record says " + std::to_string(address) +
                             " data records, the file has " + std::to_string(dataRecords_));
        }
        break;
    case 7:
    case 8:
    case 9:
        if (!data.empty()) {
            throw EBlockFile(at + "a termination record carries no data");
        }
        // Each of the three types closes the file, whichever data type came before.
        ended_ = true;
        break;
    default: // S0, the header
        break;
    }
}

SRecordReader::SRecordReader()
    : RecordReader("the file ends without a termination record (S7, S8 or S9): it is "
                   "incomplete") {}

ByteRuns ReadSRecords(std::string_view text) {
    return ReadRecordFile<SRecordReader>(text);
}

} // namespace zembrit::blockfile
