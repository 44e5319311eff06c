// What the readers of the record formats share: the bytes gathered, the
// closing record seen or missed, and a whole text read line by line.
#pragma once

#include "blockfile/byte_runs.h"
#include "blockfile/record_text.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace zembrit::blockfile {

// Reads a record file record by record, as its lines arrive.
class RecordReader {
public:
    virtual ~RecordReader() = default;

    // The record on `line` (counted from 1), a line that is not blank.
    // Raises EBlockFile "line N: reason".
    virtual void Record(std::size_t line, std::string_view record) = 0;

    // The bytes the file holds, once every record is taken. Raises
    // EBlockFile when the record that closes the file is missing.
    ByteRuns Finish();

protected:
    // `missingEnd`: the message for a file that lacks its closing record.
    explicit RecordReader(std::string_view missingEnd) : missingEnd_(missingEnd) {}
    RecordReader(const RecordReader&) = default;
    RecordReader& operator=(const RecordReader&) = default;

    ByteRunsBuilder runs_;
    bool ended_ = false; // the closing record is taken

private:
    std::string_view missingEnd_;
};

// The bytes a whole file holds, its records handed to a new `Reader`.
template <class Reader> ByteRuns ReadRecordFile(std::string_view text) {
    Reader reader;
    ForEachRecordLine(
        text, [&](std::size_t line, std::string_view record) { reader.Record(line, record); });
    return reader.Finish();
}

} // namespace zembrit::blockfile
