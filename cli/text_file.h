// The text of `print --text-file FILE`: FILE's bytes, unchanged (a last line
// end included), or standard input's when FILE is "-". For a text longer
// than a command line holds (on Windows at most 32,767 characters in all).
#pragma once

#include "platform/exception.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>

namespace zembrit::cli {

// The file could not be read. Message: "Cannot read FILE: REASON".
class ETextFile : public Exception {
public:
    using Exception::Exception;
};

struct FileText {
    std::string text;     // the first `keep` bytes at most
    std::uint64_t length; // all the bytes the file held
};

// Reads FILE to its end, keeping at most `keep` bytes and counting the rest,
// so a file of any size costs no more memory than that. "-" reads
// `standardInput`. Raises ETextFile.
FileText ReadTextFile(const std::string& file, std::istream& standardInput, std::size_t keep);

// Standard input, read as bytes (on Windows without the line-end
// translation of text mode).
std::istream& StandardInput();

} // namespace zembrit::cli
