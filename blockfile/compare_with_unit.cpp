/*
 * Checks a file's runs against the unit by first planning the reads and then making them one by
 * one. ReadPlan merges near runs and cuts long ones into spans of at most kLongestRead bytes;
 * CompareWithUnit reads a span, then walks the runs it overlaps. Both rely on the runs being in
 * increasing address order.
 */
#include "blockfile/compare_with_unit.h"

#include <algorithm>

namespace zembrit::blockfile {

namespace {

constexpr std::uint64_t kLongestRead = 0xFFFF;

// One exchange: the unit's bytes from `address` on, `length` of them.
struct Span {
    std::uint64_t address;
    std::uint64_t length;
};

// The exchanges that cover `runs` (in increasing address order).
std::vector<Span> ReadPlan(const ByteRuns& runs) {
    std::vector<Span> plan;
    for (const auto& run : runs) {
        std::uint64_t at = run.address;
        const std::uint64_t end = at + run.bytes.size();
        while (at < end) {
            if (!plan.empty()) {
                auto& last = plan.back();
                const std::uint64_t gap = at - (last.address + last.length);
                // The second test is strict so that at least one byte of the run still fits after
                // the gap; with a take of 0 the loop would not advance. Two 16-byte runs at 0x1000
                // and 0x1100 leave a gap of 240 and become one span of 272 bytes.
                if (gap < kJoinGap && last.length + gap < kLongestRead) {
                    const std::uint64_t take = std::min(end - at, kLongestRead - last.length - gap);
                    last.length += gap + take;
                    at += take;
                    continue;
                }
            }
            const std::uint64_t take = std::min(end - at, kLongestRead);
            plan.push_back({at, take});
            at += take;
        }
    }
    return plan;
}

} // namespace

Comparison CompareWithUnit(const ByteRuns& file, const UnitReader& read) {
    Comparison result;
    result.compared = ByteCount(file);
    auto run = file.begin();
    for (const auto& span : ReadPlan(file)) {
        const auto unit = read(static_cast<std::uint16_t>(span.address & 0xFFFF),
                               static_cast<std::uint16_t>(span.length));
        const auto unitAddress = static_cast<std::uint32_t>(span.address);
        const std::uint64_t spanEnd = span.address + span.length;
        // A run longer than one span is visited again for the next, so this walk starts at `run`
        // without moving it.
        for (auto r = run; r != file.end() && r->address < spanEnd; ++r) {
            auto changes = ChangedBytes(r->address, r->bytes, unitAddress, unit);
            result.differences.insert(result.differences.end(), changes.begin(), changes.end());
        }
        // Runs that end within this span are done.
        while (run != file.end() && run->address + run->bytes.size() <= spanEnd) {
            ++run;
        }
    }
    return result;
}

} // namespace zembrit::blockfile
