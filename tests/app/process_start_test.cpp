// The first step of each program's main, in a forked child: a closed
// standard descriptor is taken before anything else can take its number,
// the signal plan catches the signals that end the program, SIGXCPU among
// them, and SIGXFSZ is ignored, so that a file size limit is a write error.
#include "app/process_start.h"
#include "tests/support/in_child.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace zembrit::app {
namespace {

std::string Disposition(int signal) {
    struct sigaction current {};
    ::sigaction(signal, nullptr, &current);
    if (current.sa_handler == SIG_DFL) {
        return "default";
    }
    return current.sa_handler == SIG_IGN ? "ignored" : "caught";
}

TEST(PrepareProcess, ReservesTheStandardDescriptorsAndInstallsTheSignalPlan) {
    const std::string result = test::RunInChild([] {
        ::close(1);
        PrepareProcess();
        return std::string(::fcntl(1, F_GETFD) >= 0 ? "1 open" : "1 closed") + ", TERM " +
               Disposition(SIGTERM) + ", XCPU " + Disposition(SIGXCPU) + ", XFSZ " +
               Disposition(SIGXFSZ);
    });
    EXPECT_EQ(result, "1 open, TERM caught, XCPU caught, XFSZ ignored");
}

} // namespace
} // namespace zembrit::app
