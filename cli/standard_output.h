// Standard output for the command-line tool, with every write checked.
//
// The results of a command go through a stream on file descriptor 1 whose
// failures keep their reason (the errno text), so that the tool can end with
// "write error: No space left on device" instead of a silent status 0. A
// pipe closed by the reader still ends the process with SIGPIPE, as it does
// for the core utilities; with SIGPIPE ignored it is a write error
// ("Broken pipe").
#pragma once

#include <ostream>
#include <streambuf>
#include <string>

namespace zembrit::cli {

class DescriptorBuffer : public std::streambuf {
public:
    explicit DescriptorBuffer(int fd);
    ~DescriptorBuffer() override;

    // The errno text of the first failed write, or empty.
    const std::string& Failure() const { return failure_; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize count) override;
    int sync() override;

private:
    bool Drain();
    bool WriteAll(const char* data, std::size_t count);

    int fd_;
    char buffer_[1 << 16];
    std::string failure_;
};

// An output stream on a file descriptor. A failed write sets badbit.
class DescriptorStream : public std::ostream {
public:
    explicit DescriptorStream(int fd) : std::ostream(nullptr), buffer_(fd) { rdbuf(&buffer_); }
    const std::string& Failure() const { return buffer_.Failure(); }

private:
    DescriptorBuffer buffer_;
};

// Flushes `out`; returns empty when everything written so far reached it,
// else the reason it failed ("No space left on device"; for a stream other
// than a DescriptorStream, a general text).
std::string FlushAndCheck(std::ostream& out);

} // namespace zembrit::cli
