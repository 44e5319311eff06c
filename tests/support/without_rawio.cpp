/*
 * Lets a test run code in a forked child without one capability and brings the outcome back as a
 * string. The child drops the capability, runs the body only if that worked, and writes the text
 * to a pipe; the parent reads to end of file and then collects the exit status. Failures on either
 * side share one text prefix.
 */
#include "tests/support/without_rawio.h"

#include <sys/capability.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

namespace zembrit::test {

namespace {

std::string DropRawIo() {
    cap_t caps = cap_get_proc();
    if (!caps) {
        return std::string("cap_get_proc: ") + std::strerror(errno);
    }
    cap_value_t rawio[] = {CAP_SYS_RAWIO};
    std::string error;
    for (cap_flag_t flag : {CAP_EFFECTIVE, CAP_PERMITTED, CAP_INHERITABLE}) {
        if (cap_set_flag(caps, flag, 1, rawio, CAP_CLEAR) != 0) {
            error = std::string("cap_set_flag: ") + std::strerror(errno);
        }
    }
    // The flags above change only the working copy; the process loses the capability here, and not
    // at all if a flag could not be cleared.
    if (error.empty() && cap_set_proc(caps) != 0) {
        error = std::string("cap_set_proc: ") + std::strerror(errno);
    }
    cap_free(caps);
    return error;
}

// Repeats because write may accept only part of the text, and gives up at the first error.
void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const auto n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

std::string RunWithoutRawIo(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return std::string("CHILD FAILED: pipe: ") + std::strerror(errno);
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return std::string("CHILD FAILED: fork: ") + std::strerror(errno);
    }
    if (pid == 0) {
        ::close(fds[0]);
        std::string result;
        if (const auto error = DropRawIo(); !error.empty()) {
            result = "CHILD FAILED: " + error;
        } else {
            try {
                result = body();
            } catch (const std::exception& e) {
                result = std::string("CHILD FAILED: exception: ") + e.what();
            }
        }
        WriteAll(fds[1], result);
        ::close(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string result;
    char chunk[4096];
    ssize_t n;
    // Reading ends when the last write end closes. It comes before waitpid because a child with
    // more text than the pipe holds would block in write and not exit.
    while ((n = ::read(fds[0], chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0) {
            result.append(chunk, static_cast<std::size_t>(n));
        }
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "CHILD FAILED: the child died (status " + std::to_string(status) + ")";
    }
    return result;
}

} // namespace zembrit::test
