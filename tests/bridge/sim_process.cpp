/*
 * Forks a child with one pipe as its standard input and another as its standard output, and holds
 * the constructor until a line or the end of output arrives. The parent keeps just the write end
 * of the input pipe, and closing it tells the child to finish. A pid_ below zero means there is no
 * child left to reap, so a second Finish returns -1 and the destructor does nothing.
 */
#include "tests/bridge/sim_process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace zembrit::bridge_test {

SimProcess::SimProcess(const std::string& program, const std::vector<std::string>& args) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) {
        throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
    }
    pid_ = ::fork();
    if (pid_ < 0) {
        throw std::runtime_error("fork: " + std::string(std::strerror(errno)));
    }
    if (pid_ == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::close(in[0]);
        ::close(in[1]);
        ::close(out[0]);
        ::close(out[1]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        std::perror(program.c_str());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    stdin_ = in[1];
    std::string line;
    char c;
    // End of output ends the loop too, so a child that fails to start leaves a line that the
    // prefix test rejects.
    while (::read(out[0], &c, 1) == 1 && c != '\n') {
        line += c;
    }
    ::close(out[0]);
    if (line.rfind("pty ", 0) != 0) {
        // The destructor does not run when a constructor throws, so the child is reaped here.
        Finish();
        throw std::runtime_error("zembrit-bridge-sim did not name its pty: '" + line + "'");
    }
    pty_ = line.substr(4);
}

int SimProcess::Finish() {
    if (pid_ < 0) {
        return -1;
    }
    ::close(stdin_);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    // A child killed by SIGTERM (15) gives 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

SimProcess::~SimProcess() {
    if (pid_ >= 0) {
        ::kill(pid_, SIGTERM);
        Finish();
    }
}

} // namespace zembrit::bridge_test
