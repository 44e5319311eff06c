// Writing a result file so that it is either whole or absent: the bytes go
// to a temporary file in the same folder, which replaces the target only
// once everything has been written. A writer that is dropped without Commit
// removes its temporary file and leaves the target as it was.
#pragma once

#include "platform/exception.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>

namespace zembrit::cli {

// The output file could not be written.
class EOutputFile : public Exception {
public:
    using Exception::Exception;
};

class OutputFile {
public:
    // Creates the temporary file beside `target`; raises EOutputFile when
    // the folder does not take it.
    explicit OutputFile(std::filesystem::path target);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Writes `bytes` and puts the file in the target's place.
    void Commit(std::span<const std::uint8_t> bytes);

private:
    [[noreturn]] void Fail(const std::string& reason);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::FILE* file_ = nullptr;
};

} // namespace zembrit::cli
