// Starts a built program in a child as a user starts it from a shell, its
// standard output and error on pipes, and collects what it wrote and how it
// ended (POSIX). The child leaves no core file.
#pragma once

#include "tests/support/drain_descriptor.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace zembrit::test {

// Where the program's standard output goes.
enum class Stdout {
    Pipe,
    DevFull,
    Closed,
    ReaderGone, // a pipe whose reading end is closed, as after "| head"
};

struct SpawnOptions {
    Stdout out = Stdout::Pipe;
    // Standard input from a pipe, whose writing end the caller gets.
    bool inputPipe = false;
    // Runs in the child, its standard descriptors set, just before the
    // program starts (only calls that are safe after fork).
    std::function<void()> beforeExec;
};

// A started program's process and the parent's ends of its pipes (-1 where
// there is none).
struct Spawned {
    pid_t pid = -1;
    int out = -1, err = -1, in = -1;
};

// Starts `command` (the program's path first); -1 as the process id when
// the pipes cannot be made.
inline Spawned SpawnProgram(const std::vector<std::string>& command,
                            const SpawnOptions& options = {}) {
    int outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1}, inPipe[2] = {-1, -1};
    if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0 ||
        (options.inputPipe && ::pipe(inPipe) != 0)) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return {};
    }
    if (options.out == Stdout::ReaderGone) {
        ::close(outPipe[0]);
        outPipe[0] = -1;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1], inPipe[0], inPipe[1]}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
        return {};
    }
    if (child == 0) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::dup2(errPipe[1], 2);
        if (options.out == Stdout::Pipe || options.out == Stdout::ReaderGone) {
            ::dup2(outPipe[1], 1);
        } else if (options.out == Stdout::DevFull) {
            const int full = ::open("/dev/full", O_WRONLY);
            ::dup2(full, 1);
            ::close(full);
        } else {
            ::close(1);
        }
        if (options.inputPipe) {
            ::dup2(inPipe[0], 0);
        }
        for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1], inPipe[0], inPipe[1]}) {
            if (fd > 2) {
                ::close(fd);
            }
        }
        if (options.beforeExec) {
            options.beforeExec();
        }
        std::vector<char*> argv;
        for (const auto& arg : command) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    Spawned spawned{child, outPipe[0], errPipe[0], -1};
    if (options.inputPipe) {
        ::close(inPipe[0]);
        spawned.in = inPipe[1];
    }
    return spawned;
}

struct ProgramRun {
    int status = -1; // as waitpid gives it
    std::string out, err;
    // The exit status, or -1 when the program did not exit.
    int ExitStatus() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
};

// Runs `command` to its end; `whileRunning` gets its process id before its
// output is read. Both outputs are read at once, so that a program that
// fills one pipe while the other is read is not stopped by it.
inline ProgramRun RunProgram(const std::vector<std::string>& command,
                             const SpawnOptions& options = {},
                             const std::function<void(pid_t)>& whileRunning = {}) {
    const Spawned spawned = SpawnProgram(command, options);
    ProgramRun run;
    if (spawned.pid < 0) {
        return run;
    }
    if (whileRunning) {
        whileRunning(spawned.pid);
    }
    if (spawned.in >= 0) {
        ::close(spawned.in); // the program reads to the end of its input
    }
    std::thread errReader([&] { run.err = DrainDescriptor(spawned.err); });
    if (spawned.out >= 0) {
        run.out = DrainDescriptor(spawned.out);
    }
    errReader.join();
    ::waitpid(spawned.pid, &run.status, 0);
    return run;
}

} // namespace zembrit::test
