/*
 * Collects records in the order they come and turns them into sorted runs of adjoining bytes. Add
 * checks each record's address range and the running total; Finish sorts, refuses overlaps and
 * joins neighbours. Overlaps therefore surface only in Finish, once every record is in.
 */
#include "blockfile/byte_runs.h"

#include "blockfile/errors.h"
#include "blockfile/record_text.h"

#include <algorithm>

namespace zembrit::blockfile {

namespace {
constexpr std::uint64_t kAddressLimit = 0x100000000; // one past the last 32-bit address
}

std::string TooManyBytesText() {
    return "the file holds more than " + std::to_string(kMostFileBytes) +
           " bytes, more than the unit's whole memory of 64 KiB";
}

void ByteRunsBuilder::Add(std::size_t line, std::uint64_t address,
                          std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return;
    }
    // The limit is one past the last address, so a record whose final byte lies at FFFFFFFF still
    // passes.
    if (address + bytes.size() > kAddressLimit) {
        throw EBlockFile(LinePrefix(line) + "the record reaches past address FFFFFFFF");
    }
    // The total never exceeds kMostFileBytes, so this difference cannot wrap. Bytes given twice
    // for one address count twice here.
    if (bytes.size() > kMostFileBytes - bytes_) {
        throw EBlockFile(LinePrefix(line) + TooManyBytesText());
    }
    bytes_ += bytes.size();
    records_.push_back({line, static_cast<std::uint32_t>(address), {bytes.begin(), bytes.end()}});
}

ByteRuns ByteRunsBuilder::Finish() {
    std::stable_sort(records_.begin(), records_.end(),
                     [](const Record& a, const Record& b) { return a.address < b.address; });
    ByteRuns runs;
    // Sorted and free of overlaps so far, the records end in increasing order:
    // the one before is the only one a record can overlap.
    std::uint64_t previousEnd = 0;
    std::size_t previousLine = 0;
    for (auto& record : records_) {
        const std::uint64_t end = std::uint64_t{record.address} + record.bytes.size();
        if (previousLine != 0 && record.address < previousEnd) {
            const auto [first, second] = std::minmax(previousLine, record.line);
            throw EBlockFile(LinePrefix(second) + "address " + AddressText(record.address) +
                             " gets a byte twice (also on line " + std::to_string(first) + ")");
        }
        // Four bytes at 0x100 followed by a record at 0x104 extend the run; a record at 0x105
        // leaves a gap and starts a new one.
        if (!runs.empty() && previousEnd == record.address) {
            auto& bytes = runs.back().bytes;
            bytes.insert(bytes.end(), record.bytes.begin(), record.bytes.end());
        } else {
            runs.push_back({record.address, std::move(record.bytes)});
        }
        previousEnd = end;
        previousLine = record.line;
    }
    // Leaves the builder empty for another file. An overlap throws before this, with the records
    // and the total still in place.
    records_.clear();
    bytes_ = 0;
    return runs;
}

std::size_t ByteCount(const ByteRuns& runs) {
    std::size_t count = 0;
    for (const auto& run : runs) {
        count += run.bytes.size();
    }
    return count;
}

} // namespace zembrit::blockfile
