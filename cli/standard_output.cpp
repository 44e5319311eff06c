/*
 * Buffers a stream's output and writes it to a file descriptor, keeping the reason of the first
 * write that fails. Characters collect in a 64 KiB buffer until it is full, flushed or destroyed;
 * Drain then empties it through WriteAll. After a failure WriteAll refuses further data without
 * touching the descriptor, so nothing follows a gap, and FlushAndCheck hands the kept reason to
 * the caller.
 */
#include "cli/standard_output.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace zembrit::cli {

namespace {

long WriteSome(int fd, const char* data, std::size_t count) {
#ifdef _WIN32
    return ::_write(fd, data, static_cast<unsigned>(count));
#else
    return ::write(fd, data, count);
#endif
}

} // namespace

DescriptorBuffer::DescriptorBuffer(int fd) : fd_(fd) {
    setp(buffer_, buffer_ + sizeof buffer_);
}

DescriptorBuffer::~DescriptorBuffer() {
    Drain();
}

bool DescriptorBuffer::WriteAll(const char* data, std::size_t count) {
    if (!failure_.empty()) {
        return false;
    }
    while (count > 0) {
        const long n = WriteSome(fd_, data, count);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A write that returns 0 sets no errno, so it is recorded as EIO; going round again could
        // loop forever.
        if (n <= 0) {
            failure_ = std::strerror(n < 0 ? errno : EIO);
            return false;
        }
        data += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

bool DescriptorBuffer::Drain() {
    const auto pending = static_cast<std::size_t>(pptr() - pbase());
    setp(buffer_, buffer_ + sizeof buffer_);
    return WriteAll(buffer_, pending);
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
    if (!Drain()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    // When c is eof there was only a flush to do, and not_eof keeps that success from looking like
    // a failure.
    return traits_type::not_eof(c);
}

std::streamsize DescriptorBuffer::xsputn(const char* data, std::streamsize count) {
    if (count <= epptr() - pptr()) {
        std::memcpy(pptr(), data, static_cast<std::size_t>(count));
        pbump(static_cast<int>(count));
        return count;
    }
    // Text that exceeds the free space goes straight to the descriptor, after the buffered bytes
    // so that the order holds.
    if (!Drain() || !WriteAll(data, static_cast<std::size_t>(count))) {
        return 0;
    }
    return count;
}

int DescriptorBuffer::sync() {
    return Drain() ? 0 : -1;
}

std::string FlushAndCheck(std::ostream& out) {
    out.flush();
    if (out) {
        return {};
    }
    if (const auto* stream = dynamic_cast<const DescriptorStream*>(&out)) {
        if (!stream->Failure().empty()) {
            return stream->Failure();
        }
    }
    return "the output stream failed";
}

} // namespace zembrit::cli
