#include "platform/files/bounded_write.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace zembrit::platform {

namespace {

bool WouldWait(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

// Milliseconds until `deadline`, rounded up; 0 once it has passed.
int MillisecondsLeft(const Deadline& deadline) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const long long left =
        (static_cast<long long>(deadline.at.tv_sec) - now.tv_sec) * 1000 +
        (static_cast<long long>(deadline.at.tv_nsec) - now.tv_nsec + 999999) / 1000000;
    if (left <= 0) {
        return 0;
    }
    return left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

} // namespace

long WriteWithoutWaiting(int fd, const char* data, std::size_t length) noexcept {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) {
        return -1;
    }
    const bool switched = !(flags & O_NONBLOCK);
    if (switched && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
        return -1; // written as it is, it could wait
    }
    const long written = ::write(fd, data, length);
    const int error = errno;
    if (switched) {
        ::fcntl(fd, F_SETFL, flags);
    }
    errno = error;
    return written;
}

void AwaitWritable(int fd, int timeoutMs) noexcept {
    pollfd ready{fd, POLLOUT, 0};
    ::poll(&ready, 1, timeoutMs);
}

Deadline DeadlineIn(long milliseconds) noexcept {
    Deadline deadline;
    ::clock_gettime(CLOCK_MONOTONIC, &deadline.at);
    deadline.at.tv_sec += milliseconds / 1000;
    deadline.at.tv_nsec += (milliseconds % 1000) * 1000000;
    if (deadline.at.tv_nsec >= 1000000000) {
        deadline.at.tv_sec += 1;
        deadline.at.tv_nsec -= 1000000000;
    }
    return deadline;
}

bool WriteBy(int fd, const char* data, std::size_t length, const Deadline& deadline) noexcept {
    while (length > 0) {
        const long written = WriteWithoutWaiting(fd, data, length);
        if (written > 0) {
            data += written;
            length -= static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written == 0 || !WouldWait(errno)) {
            if (written == 0) {
                errno = EIO;
            }
            return false;
        }
        const int left = MillisecondsLeft(deadline);
        if (left == 0) {
            errno = ETIMEDOUT;
            return false;
        }
        AwaitWritable(fd, left);
    }
    return true;
}

} // namespace zembrit::platform
