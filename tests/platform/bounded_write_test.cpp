// Writes that never wait where a signal cannot end them, on a pipe with room
// and on a full one, blocking or not: what is written, what the deadline
// leaves unwritten, and that the open file keeps its own mode (it may be
// shared, as standard output is).
#include "platform/files/bounded_write.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace zembrit::platform {
namespace {

class BoundedWrite : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::pipe(pipe_), 0);
        capacity_ = ::fcntl(pipe_[1], F_SETPIPE_SZ, 4096);
        ASSERT_GT(capacity_, 0);
    }
    void TearDown() override {
        ::close(pipe_[0]);
        ::close(pipe_[1]);
    }
    void Fill() {
        const std::string bytes(static_cast<std::size_t>(capacity_), '.');
        ASSERT_EQ(WriteWithoutWaiting(pipe_[1], bytes.data(), bytes.size()), capacity_);
    }
    std::string Drain() {
        const int flags = ::fcntl(pipe_[0], F_GETFL);
        ::fcntl(pipe_[0], F_SETFL, flags | O_NONBLOCK);
        std::string text;
        char chunk[4096];
        for (long n; (n = ::read(pipe_[0], chunk, sizeof chunk)) > 0;) {
            text.append(chunk, static_cast<std::size_t>(n));
        }
        ::fcntl(pipe_[0], F_SETFL, flags);
        return text;
    }
    int pipe_[2] = {-1, -1};
    int capacity_ = 0;
};

TEST_F(BoundedWrite, WritesWhatThePipeTakesAndLeavesItsModeAsItWas) {
    struct Case {
        const char* name;
        bool nonBlocking; // the open file's own mode
        bool full;        // the pipe has no room
    };
    const Case cases[] = {
        {"blocking, with room", false, false},
        {"blocking, full", false, true},
        {"non-blocking, with room", true, false},
        {"non-blocking, full", true, true},
    };
    const std::string line = "W 378 aa\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drain();
        const int own = ::fcntl(pipe_[1], F_GETFL) & ~O_NONBLOCK;
        ::fcntl(pipe_[1], F_SETFL, own | (c.nonBlocking ? O_NONBLOCK : 0));
        const int before = ::fcntl(pipe_[1], F_GETFL);
        if (c.full) {
            Fill();
        }

        errno = 0;
        const long once = WriteWithoutWaiting(pipe_[1], line.data(), line.size());
        EXPECT_EQ(once, c.full ? -1 : static_cast<long>(line.size()));
        if (c.full) {
            EXPECT_EQ(errno, EAGAIN);
        }
        // A deadline already past: one attempt, then it gives up.
        const bool whole = WriteBy(pipe_[1], line.data(), line.size(), DeadlineIn(0));
        EXPECT_EQ(whole, !c.full);
        if (c.full) {
            EXPECT_EQ(errno, ETIMEDOUT);
        }
        EXPECT_EQ(::fcntl(pipe_[1], F_GETFL), before) << "the open file's mode changed";
        const std::string received = Drain();
        EXPECT_EQ(received,
                  c.full ? std::string(static_cast<std::size_t>(capacity_), '.') : line + line);
    }
}

// More than the pipe holds, with a reader that takes it meanwhile: the write
// waits for room (up to its deadline) and writes every byte once.
TEST_F(BoundedWrite, WaitsForRoomUntilItsDeadline) {
    const std::string bytes(static_cast<std::size_t>(capacity_) * 8, 'x');
    std::string received;
    const pid_t reader = ::fork();
    if (reader == 0) {
        ::close(pipe_[1]);
        char chunk[4096];
        std::size_t total = 0;
        for (long n; (n = ::read(pipe_[0], chunk, sizeof chunk)) > 0;) {
            total += static_cast<std::size_t>(n);
        }
        ::_exit(total == bytes.size() ? 0 : 1);
    }
    ASSERT_GT(reader, 0);
    ::close(pipe_[0]);
    pipe_[0] = ::open("/dev/null", O_RDONLY);
    EXPECT_TRUE(WriteBy(pipe_[1], bytes.data(), bytes.size(), DeadlineIn(60000)));
    ::close(pipe_[1]);
    pipe_[1] = ::open("/dev/null", O_WRONLY);
    int status = -1;
    ::waitpid(reader, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reader missed bytes";
}

} // namespace
} // namespace zembrit::platform
