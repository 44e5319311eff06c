// Writing to a descriptor that may stop taking bytes, such as a pipe or a
// FIFO whose reader has stopped reading, without ever waiting where a signal
// cannot end the wait. POSIX only. Every function here is async-signal-safe.
#pragma once

#include <cstddef>
#include <ctime>

namespace zembrit::platform {

// Writes what `fd` takes at once, at most `length` bytes, without waiting:
// the open file is non-blocking for this one call, and then has its own mode
// again (it may be shared with other processes, as standard output is).
// Returns the bytes written, or -1 with errno (EAGAIN: it takes nothing now).
long WriteWithoutWaiting(int fd, const char* data, std::size_t length) noexcept;

// Waits until `fd` may take bytes, or has an error or hang-up to report, for
// at most `timeoutMs` milliseconds (-1: without limit). A signal ends the
// wait early; the caller simply tries again.
void AwaitWritable(int fd, int timeoutMs) noexcept;

// A moment on the monotonic clock.
struct Deadline {
    timespec at{};
};
Deadline DeadlineIn(long milliseconds) noexcept;

// Writes all of `data` by `deadline`; what `fd` has not taken by then stays
// unwritten. At least one attempt is made, even at a deadline already past.
// True when every byte was written; false after an error (errno) or at the
// deadline.
bool WriteBy(int fd, const char* data, std::size_t length, const Deadline& deadline) noexcept;

} // namespace zembrit::platform
