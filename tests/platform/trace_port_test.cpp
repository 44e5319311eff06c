// The trace of --trace: on the emulated unit, with a recorder beneath it, the
// trace holds exactly the accesses the recorder saw, in order, with the
// steps named before their accesses; identical reads fold; what is pending
// reaches the file on a signal.
#include "emulator/emulated_port.h"
#include "platform/machine.h"
#include "platform/ports/trace_port.h"
#include "remote/errors.h"
#include "remote/remote64.h"
#include "tests/support/read_file.h"
#include "tests/support/scripted_port.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#ifdef __linux__
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zembrit {
namespace {

using test::Access;

// Builds one file name per test from the suite and test names, so tests running side by side do
// not share a trace. It must be called while a test runs: outside one, current_test_info() is
// null.
std::filesystem::path TracePath() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::filesystem::path(::testing::TempDir()) /
           (std::string("zembrit-trace-") + info->test_suite_name() + "-" + info->name());
}

using test::ReadLines;

// The accesses of a trace, a folded line expanded to its reads.
std::vector<Access> AccessesOf(const std::vector<std::string>& lines) {
    std::vector<Access> accesses;
    for (const auto& line : lines) {
        // Skips every "# " line, both the step names and the report of a wait that ran out, since
        // neither is an access.
        if (line.rfind("# ", 0) == 0) {
            continue;
        }
        std::istringstream in(line);
        char kind = 0;
        unsigned address = 0, value = 0;
        in >> kind >> std::hex >> address >> value;
        // std::hex stays set for both numbers. The check is an EXPECT because a function that
        // returns a value cannot use ASSERT; a malformed line is reported with its text and the
        // loop goes on.
        EXPECT_TRUE(in && (kind == 'R' || kind == 'W')) << line;
        std::string repeat;
        std::uint64_t count = 1;
        if (in >> repeat) {
            EXPECT_EQ(repeat[0], 'x') << line;
            // The count is decimal, unlike the address and value: "R 37a 00 x2" becomes two reads
            // of 0x37A giving 0. stoull throws if no digit follows the x.
            count = std::stoull(repeat.substr(1));
            EXPECT_GT(count, 1u) << "a single read is not folded: " << line;
        }
        for (std::uint64_t i = 0; i < count; ++i) {
            accesses.push_back({kind == 'R' ? Access::Read : Access::Write,
                                static_cast<std::uint16_t>(address),
                                static_cast<std::uint8_t>(value)});
        }
    }
    return accesses;
}

std::vector<std::string> StepsOf(const std::vector<std::string>& lines) {
    std::vector<std::string> steps;
    for (const auto& line : lines) {
        if (line.rfind("# ", 0) == 0) {
            steps.push_back(line.substr(2));
        }
    }
    return steps;
}

// An emulated unit behind a recorder behind the trace, on one machine.
class TracedUnit : public ::testing::Test {
protected:
    TracedUnit()
        : machine_(std::make_unique<test::RecordingPort>(
                       std::make_unique<emulator::EmulatedPort>(unit, platform::kDefaultPortBase)),
                   [](std::uint32_t) {}) {
        // Taken before Decorate hands this port over to the trace. The cast is right only while
        // the machine's port is still the RecordingPort it was built with.
        recorder = static_cast<test::RecordingPort*>(&machine_.GetPort());
        machine_.Decorate([this](std::unique_ptr<platform::Port> port) {
            auto made = std::make_unique<platform::TracePort>(
                std::move(port), platform::TracePort::OpenFile(path.string()), path.string());
            // The machine owns the trace from here on; this raw pointer, like recorder, is good
            // only as long as machine_ lives.
            trace = made.get();
            return made;
        });
        machine_.Observe(*trace);
    }
    platform::Machine& machine() { return machine_; }

    std::filesystem::path path = TracePath();
    std::shared_ptr<emulator::RemoteUnit> unit = std::make_shared<emulator::RemoteUnit>();
    test::RecordingPort* recorder = nullptr;
    platform::TracePort* trace = nullptr;

private:
    // Removes the trace once the machine, which holds it open, has gone (a
    // file that is open cannot be removed on Windows).
    struct RemovedLast {
        std::filesystem::path path;
        ~RemovedLast() {
            std::error_code ignored;
            // The error_code overload reports failure without throwing, which matters because an
            // exception leaving a destructor ends the program.
            std::filesystem::remove(path, ignored);
        }
    };
    // Must stay declared before machine_: members are destroyed in reverse order, so the machine
    // closes the file first and the removal follows.
    RemovedLast removed_{path};
    platform::Machine machine_;
};

TEST_F(TracedUnit, HoldsEveryAccessTheRecorderBeneathSaw) {
    std::array<std::uint8_t, 300> block{};
    {
        TRemote64 remote(machine());
        remote.Reset();
        remote.ReadMemory(block, 0x0100, 300);
    }
    {
        TRemote64 remote(machine());
        remote.Reset();
        remote.PrintAt("TRACED", 1, 1);
    }
    // The last line may still be pending, waiting for another identical read to fold into it, so
    // it is forced out before the file is read.
    trace->Flush();
    const auto lines = ReadLines(path);
    // Without this, two empty lists would compare equal and the test would prove nothing.
    ASSERT_FALSE(recorder->Log().empty());
    EXPECT_EQ(AccessesOf(lines), recorder->Log());
    // The file also holds step lines, so it can be shorter than the log only if folding saves more
    // lines than the steps add.
    EXPECT_LT(lines.size(), recorder->Log().size()) << "identical reads are folded";
}

TEST_F(TracedUnit, NamesEachStepBeforeItsAccesses) {
    std::array<std::uint8_t, 2> block{};
    {
        TRemote64 remote(machine());
        remote.Reset();
        remote.ReadMemory(block, 0, 2);
    }
    {
        TRemote64 remote(machine());
        remote.Reset();
        remote.PrintAt("HI", 0, 0);
    }
    // Written out at the end of each exchange, with no Flush.
    const auto lines = ReadLines(path);
    // The first exchange gives 18 steps (1 synchronising, 5 frame bytes, 8 parameter bytes, pause,
    // acknowledgement, 2 data bytes) and the second gives 13, so 31 are expected in all.
    std::vector<std::string> expected{"synchronising"};
    for (int i = 1; i <= 5; ++i) {
        expected.push_back("command frame byte " + std::to_string(i));
    }
    for (int i = 1; i <= 8; ++i) {
        expected.push_back("parameter block byte " + std::to_string(i));
    }
    // The last entry here already belongs to the second exchange.
    for (const char* step : {"pause of 500 ms", "acknowledgement", "data byte 1 of 2",
                             "data byte 2 of 2", "synchronising"}) {
        expected.push_back(step);
    }
    for (int i = 1; i <= 5; ++i) {
        expected.push_back("command frame byte " + std::to_string(i));
    }
    for (const char* step : {"parameter block byte 1", "parameter block byte 2", "pause of 10 ms",
                             "acknowledgement", "text byte 1", "text byte 2", "end of text"}) {
        expected.push_back(step);
    }
    EXPECT_EQ(StepsOf(lines), expected);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "# synchronising") << "a step comes before its accesses";
    // Addresses and values are lower-case hex without a prefix, the value padded to two digits.
    EXPECT_EQ(lines[1], "W 378 00");
}

TEST_F(TracedUnit, ASilentUnitEndsInOneFoldedWaitAndWhatItWaitedFor) {
    // Zero answers means that even the first synchronising byte goes unacknowledged, so Reset
    // times out.
    unit->SetSilentAfterAnswers(0);
    {
        TRemote64 remote(machine());
        EXPECT_THROW(remote.Reset(), EPortTimeout);
    }
    const auto lines = ReadLines(path);
    ASSERT_GE(lines.size(), 3u);
    // Counted from the end, so the check does not depend on how many lines come before the failed
    // wait.
    EXPECT_EQ(lines[lines.size() - 3], "W 37a 00") << "the announcement of AA";
    EXPECT_EQ(lines[lines.size() - 2], "R 37a 00 x" + std::to_string(PortWaitLimit));
    EXPECT_EQ(lines.back(), "# the wait ran out: 0x37A & 0x8 never set in " +
                                std::to_string(PortWaitLimit) + " reads");
    // Expanding the folded line must give back all PortWaitLimit reads, one by one, as the
    // recorder saw them.
    EXPECT_EQ(AccessesOf(lines), recorder->Log());
}

TEST(TraceFile, ThatCannotBeOpenedIsRefused) {
    EXPECT_THROW(platform::TracePort::OpenFile("/nonexistent-folder/trace"), platform::ETraceFile);
}

#ifdef __linux__
// /dev/full opens normally but fails every write with "no space left". The failure must not throw
// out of Write or Flush; it is kept for Error(), which names the file.
TEST(TraceFile, AFailedWriteIsKeptAndReported) {
    platform::TracePort trace(std::make_unique<test::ScriptedPort>(),
                              platform::TracePort::OpenFile("/dev/full"), "/dev/full");
    trace.Write(0x378, 1);
    trace.Flush();
    EXPECT_NE(trace.Error().find("/dev/full"), std::string::npos) << trace.Error();
}

TEST(TraceFile, ASignalWritesOutWhatIsPendingAndStillEndsTheProgram) {
    const auto path = TracePath();
    // The signal ends the process that raises it, so the trace runs in a child. The path is
    // computed before the fork and is therefore the same in both.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::TracePort trace(std::make_unique<test::ScriptedPort>(),
                                  platform::TracePort::OpenFile(path.string()), path.string());
        trace.FlushOnSignals();
        trace.OnStep({"synchronising"});
        trace.Write(0x378, 0xAA);
        (void)trace.Read(0x37A);
        (void)trace.Read(0x37A);
        // The two equal reads are still pending here, and a process killed by a signal runs no
        // destructors, so only the signal handler can write them out. If the signal were
        // swallowed, _exit would keep the child from returning into the test runner.
        std::raise(SIGTERM);
        ::_exit(0); // not reached
    }
    int status = 0;
    // Waiting also ensures the child has finished writing before the file is read.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A handler that flushed and then exited normally would fail here: the parent must see death
    // by SIGTERM itself.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(ReadLines(path),
              (std::vector<std::string>{"# synchronising", "W 378 aa", "R 37a 00 x2"}));
    std::filesystem::remove(path);
}
#endif

} // namespace
} // namespace zembrit
