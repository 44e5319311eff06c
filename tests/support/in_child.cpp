/*
 * Runs a function in a forked child and brings its string back through a pipe. The parent reads to
 * end of file before it waits: a child with more text than the pipe holds would otherwise block in
 * write while the parent blocked in waitpid. Failures come back as text starting with
 * kChildFailed.
 */
#include "tests/support/in_child.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>

namespace zembrit::test {

namespace {

std::string Failed(const std::string& what) {
    return std::string(kChildFailed) + ": " + what;
}

void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const auto n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ::_exit(1); // the parent sees a child that died
        }
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

std::string RunInChild(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return Failed(std::string("pipe: ") + std::strerror(errno));
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        const int error = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        return Failed(std::string("fork: ") + std::strerror(error));
    }
    if (pid == 0) {
        ::close(fds[0]);
        std::string result;
        try {
            // An exception must stop here, or the child would unwind into the caller and go on as
            // a second copy of the test.
            result = body();
        } catch (const std::exception& e) {
            result = Failed(std::string("exception: ") + e.what());
        } catch (...) {
            result = Failed("an exception of unknown type");
        }
        WriteAll(fds[1], result);
        ::close(fds[1]);
        ::_exit(0); // no test framework teardown in the child
    }
    ::close(fds[1]);
    std::string result;
    char chunk[4096];
    ssize_t n;
    // Ends at 0, once the last write end is closed, or at an error other than EINTR.
    while ((n = ::read(fds[0], chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0) {
            result.append(chunk, static_cast<std::size_t>(n));
        }
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Text already received is dropped here. When WriteAll gives up with _exit(1), the raw status
    // on Linux is 256, and that number is reported.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return Failed("the child died (status " + std::to_string(status) + ")");
    }
    return result;
}

} // namespace zembrit::test
