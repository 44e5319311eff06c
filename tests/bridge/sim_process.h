// zembrit-bridge-sim as a child process: started with its options, its pty
// read from its first line, stopped by closing its standard input.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace zembrit::bridge_test {

class SimProcess {
public:
    // Starts `program` with `args` and waits for its "pty ..." line.
    SimProcess(const std::string& program, const std::vector<std::string>& args);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    const std::string& Pty() const { return pty_; }
    // Ends it through its standard input and returns its exit status.
    int Finish();

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    std::string pty_;
};

} // namespace zembrit::bridge_test
