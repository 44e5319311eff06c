// Fuzzes the Intel HEX and S-record readers. The first byte picks the reader,
// the rest is the file. A file is either refused with EBlockFile, whose message
// names a line or the end of the file, or read into runs that are sorted,
// non-empty, apart from each other and within 32 bits; each run written again
// by both writers reads back as itself. Any other exception is a crash.
#include "blockfile/errors.h"
#include "blockfile/intel_hex.h"
#include "blockfile/s_records.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace zembrit::blockfile;

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    ByteRuns runs;
    try {
        runs = (data[0] & 1) ? ReadSRecords(text) : ReadIntelHex(text);
    } catch (const EBlockFile& e) {
        const std::string_view message = e.Message();
        Check(message.starts_with("line ") || message.starts_with("the file ends"));
        return 0;
    }
    std::uint64_t end = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const auto& run = runs[i];
        Check(!run.bytes.empty());
        Check(i == 0 || run.address > end); // apart: touching runs are joined
        end = std::uint64_t{run.address} + run.bytes.size();
        Check(end - 1 <= 0xFFFFFFFF);
        const ByteRuns one = {run};
        Check(ReadIntelHex(WriteIntelHex(run.address, run.bytes)) == one);
        Check(ReadSRecords(WriteSRecords(run.address, run.bytes)) == one);
    }
    return 0;
}
