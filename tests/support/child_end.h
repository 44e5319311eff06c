// Runs a piece of a test in a forked child that may end by a signal: the
// child reports through a descriptor as it goes, and the parent gets the
// report and how the child ended (Linux). The child has one thread.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>

namespace zembrit::test {

struct ChildEnd {
    int status = -1;    // as waitpid gives it
    std::string report; // what the child wrote to its report descriptor
    // The signal that ended the child, or 0.
    int Signal() const { return WIFSIGNALED(status) ? WTERMSIG(status) : 0; }
};

// Writes `text` to the report descriptor.
inline void Report(int report, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const auto n = ::write(report, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

// Waits until the child `pid` has ended, without reaping it, for at most
// `watchdog`: a generous bound for a test that something ends the child at
// all. A child still running then is killed with SIGKILL, and the answer is
// false.
inline bool EndsWithin(pid_t pid, std::chrono::seconds watchdog) {
    const auto giveUp = std::chrono::steady_clock::now() + watchdog;
    for (;;) {
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == pid) {
            return true;
        }
        if (std::chrono::steady_clock::now() > giveUp) {
            ::kill(pid, SIGKILL);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Forks; the child runs `body` with its report descriptor, without a core
// dump, and ends with _exit(0) if nothing ended it before. `whileRunning`
// (optional) runs in the parent with the child's id and the report's read
// end before the rest of the report is read.
inline ChildEnd RunChildToItsEnd(const std::function<void(int report)>& body,
                                 const std::function<void(pid_t, int)>& whileRunning = {}) {
    int fds[2];
    ChildEnd end;
    if (::pipe(fds) != 0) {
        return end;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return end;
    }
    if (pid == 0) {
        ::close(fds[0]);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore); // SIGQUIT would dump one
        try {
            body(fds[1]);
        } catch (...) {
            Report(fds[1], "\nan exception left the child");
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    if (whileRunning) {
        whileRunning(pid, fds[0]);
    }
    char chunk[4096];
    for (;;) {
        const auto n = ::read(fds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        end.report.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    ::waitpid(pid, &end.status, 0);
    return end;
}

} // namespace zembrit::test
