#include "blockfile/record_reader.h"

#include "blockfile/errors.h"

namespace zembrit::blockfile {

ByteRuns RecordReader::Finish() {
    auto runs = runs_.Finish(); // a byte given twice is named first
    if (!ended_) {
        throw EBlockFile(std::string(missingEnd_));
    }
    return runs;
}

} // namespace zembrit::blockfile
