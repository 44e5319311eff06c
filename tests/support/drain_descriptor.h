// Reads a descriptor to its end (a child's standard output or error through
// a pipe) and closes it (POSIX).
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>

namespace zembrit::test {

inline std::string DrainDescriptor(int fd) {
    std::string text;
    char chunk[4096];
    ssize_t n;
    while ((n = ::read(fd, chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0) {
            text.append(chunk, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return text;
}

} // namespace zembrit::test
