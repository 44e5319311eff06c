// The process's one signal plan, in forked children: the named temporary file
// of an output file and the trace together, each signal of the plan, a trace
// that cannot be written out at once (a FIFO whose reader does not read yet),
// one that can never be (its reader never reads), a signal during a
// write-out, a second signal, a signal taken by another thread during a hold,
// an ignored signal, and a file size limit.
#include "platform/files/output_file.h"
#include "platform/ports/trace_port.h"
#include "platform/process/signal_plan.h"
#include "tests/support/child_end.h"
#include "tests/support/read_file.h"
#include "tests/support/scripted_port.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace zembrit::platform {
namespace {

namespace fs = std::filesystem;

constexpr int kPlanSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE,
                                SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU};

// For a test whose reader drains the trace's FIFO only after the signal: a
// limit for the signal's write-out far beyond what the draining takes, so
// that the test does not depend on how fast it runs.
constexpr std::chrono::milliseconds kPatientWriteOut = std::chrono::minutes(1);

// How long a test waits for a signal to end a child before it gives up.
constexpr std::chrono::seconds kWatchdog{60};

std::string SignalName(int signal) {
    return sigabbrev_np(signal);
}

class SignalPlanTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder_ / "out");
        target_ = folder_ / "out" / "block.bin";
        std::ofstream(target_) << "previous";
    }
    void TearDown() override {
        if (reader_ >= 0) {
            ::close(reader_);
        }
    }

    // The names in the output file's folder.
    std::vector<std::string> OutNames() const { return test::FolderNames(folder_ / "out"); }

    // A FIFO for the trace, with a 4 KiB pipe; the test holds its reading
    // end. `fill`: the pipe is filled with dots first, so that the child's
    // first write-out waits for the test to read.
    std::string TraceFifo(bool fill) {
        const auto path = folder_ / "trace.fifo";
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        reader_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
        EXPECT_GE(reader_, 0);
        pipeSize_ = ::fcntl(reader_, F_SETPIPE_SZ, 4096);
        EXPECT_GT(pipeSize_, 0);
        if (fill) {
            const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            const std::string dots(static_cast<std::size_t>(pipeSize_), '.');
            EXPECT_EQ(::write(writer, dots.data(), dots.size()), pipeSize_);
            ::close(writer);
        }
        return path.string();
    }

    // Everything the trace's FIFO receives until the child ends, dots left
    // out, as lines.
    std::vector<std::string> DrainTrace() {
        ::fcntl(reader_, F_SETFL, 0); // blocking: up to the end of the file
        std::string text;
        char chunk[4096];
        for (;;) {
            const auto n = ::read(reader_, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            text.append(chunk, static_cast<std::size_t>(n));
        }
        text.erase(0, text.find_first_not_of('.'));
        return test::SplitLines(text);
    }

    // Waits, a bounded number of times, until `done` holds.
    static bool Eventually(const std::function<bool()>& done) {
        for (int i = 0; i < 20000; ++i) {
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    test::TempFolder folder_;
    fs::path target_;
    int reader_ = -1;
    int pipeSize_ = 0;
};

// Waits in the parent for the child's first report byte.
bool AwaitReady(int report) {
    char byte = 0;
    return ::read(report, &byte, 1) == 1;
}

// --- the temporary file and the trace together -------------------------------

class SignalPlanSignals : public SignalPlanTest, public ::testing::WithParamInterface<int> {};

// The child's trace waits for a reader when the signal comes: the temporary
// file must be gone meanwhile, and then the trace written out once, also
// when a second signal comes while the first is handled.
TEST_P(SignalPlanSignals, RemoveTheTemporaryFileFirstThenWriteOutTheTraceOnce) {
    const int signal = GetParam();
    const int second = signal == SIGINT ? SIGTERM : SIGINT;
    const std::string fifo = TraceFifo(true);
    bool ready = false, removedWhileTraceWaits = false;
    const auto end = test::RunChildToItsEnd(
        [&](int report) {
            TracePort trace(std::make_unique<test::ScriptedPort>(), TracePort::OpenFile(fifo),
                            fifo);
            trace.FlushOnSignals(kPatientWriteOut);
            OutputFile file(target_, TemporaryFile::Named);
            trace.OnStep({"synchronising"});
            trace.Write(0x378, 0xAA);
            for (int i = 0; i < 3; ++i) {
                (void)trace.Read(0x37A);
            }
            test::Report(report, "R");
            for (;;) {
                ::pause();
            }
        },
        [&](pid_t child, int report) {
            ready = AwaitReady(report);
            if (!ready) {
                return;
            }
            EXPECT_EQ(OutNames().size(), 2u) << "the named temporary file exists meanwhile";
            ::kill(child, signal);
            removedWhileTraceWaits =
                Eventually([&] { return OutNames() == std::vector<std::string>{"block.bin"}; });
            ::kill(child, second);
            std::string lines;
            for (const auto& line : DrainTrace()) {
                lines += line + "\n";
            }
            EXPECT_EQ(lines, "# synchronising\nW 378 aa\nR 37a 00 x3\n")
                << "every line once, the folded read too";
        });
    ASSERT_TRUE(ready) << end.report;
    EXPECT_TRUE(removedWhileTraceWaits) << "the temporary file goes before the trace's write-out";
    EXPECT_EQ(end.Signal(), signal) << "status " << end.status;
    EXPECT_EQ(OutNames(), std::vector<std::string>{"block.bin"});
    EXPECT_EQ(test::ReadFile(target_), "previous");
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalPlanSignals, ::testing::ValuesIn(kPlanSignals),
                         [](const auto& info) { return SignalName(info.param); });

// --- a write-out under way -----------------------------------------------------

// The child traces more than its buffer holds; its write-out waits on the
// full pipe when the signal comes. The bytes under way are written once,
// and nothing is lost: the trace is the writes in order, without a gap.
TEST_F(SignalPlanTest, ASignalDuringAWriteOutWritesNoLineTwice) {
    const std::string fifo = TraceFifo(false);
    constexpr int kWrites = 20000; // 9 bytes a line: more than 64 KiB
    bool ready = false, full = false;
    std::vector<std::string> lines;
    const auto end = test::RunChildToItsEnd(
        [&](int report) {
            TracePort trace(std::make_unique<test::ScriptedPort>(), TracePort::OpenFile(fifo),
                            fifo);
            trace.FlushOnSignals(kPatientWriteOut);
            test::Report(report, "R");
            for (int i = 0; i < kWrites; ++i) {
                trace.Write(0x378, static_cast<std::uint8_t>(i));
            }
            test::Report(report, "all written without the signal");
        },
        [&](pid_t child, int report) {
            ready = AwaitReady(report);
            full = Eventually([&] {
                int queued = 0;
                return ::ioctl(reader_, FIONREAD, &queued) == 0 && queued == pipeSize_;
            });
            ::kill(child, SIGTERM);
            lines = DrainTrace();
        });
    ASSERT_TRUE(ready && full);
    EXPECT_EQ(end.Signal(), SIGTERM) << "status " << end.status << " " << end.report;
    ASSERT_GT(lines.size(), 4096u / 9);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        char expected[16];
        std::snprintf(expected, sizeof expected, "W 378 %02x", static_cast<unsigned>(i & 0xFF));
        ASSERT_EQ(lines[i], expected) << "line " << i << " of " << lines.size();
    }
}

// --- a reader that never reads -------------------------------------------------

// Where the signal finds the trace whose FIFO is never read.
enum class Stalled {
    InAWriteOut,      // its full buffer's write-out waits for the reader
    WithLinesPending, // lines not yet written, and no room in the FIFO
};

class NeverReadTrace : public SignalPlanTest,
                       public ::testing::WithParamInterface<std::tuple<int, Stalled>> {};

// The signal ends the process all the same: the named temporary file is
// removed, the trace's write-out gives up at its limit and says so on
// standard error, and the signal's default action follows.
TEST_P(NeverReadTrace, CannotKeepASignalFromEndingTheProcess) {
    const auto [signal, stalled] = GetParam();
    const std::string fifo = TraceFifo(stalled == Stalled::WithLinesPending);
    const auto errors = folder_ / "stderr.txt";
    bool ready = false, full = false, ended = false;
    const auto end = test::RunChildToItsEnd(
        [&](int report) {
            const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(err, 2);
            ::close(err);
            TracePort trace(std::make_unique<test::ScriptedPort>(), TracePort::OpenFile(fifo),
                            fifo);
            trace.FlushOnSignals();
            OutputFile file(target_, TemporaryFile::Named);
            trace.OnStep({"synchronising"});
            if (stalled == Stalled::InAWriteOut) {
                test::Report(report, "R");
                for (int i = 0; i < 20000; ++i) { // 9 bytes a line: more than 64 KiB
                    trace.Write(0x378, static_cast<std::uint8_t>(i));
                }
                test::Report(report, "written without a reader;");
            } else {
                trace.Write(0x378, 0xAA);
                test::Report(report, "R");
            }
            for (;;) {
                ::pause();
            }
        },
        [&](pid_t child, int report) {
            ready = AwaitReady(report);
            full = Eventually([&] {
                int queued = 0;
                return ::ioctl(reader_, FIONREAD, &queued) == 0 && queued == pipeSize_;
            });
            ::kill(child, signal);
            ended = test::EndsWithin(child, kWatchdog);
        });
    ASSERT_TRUE(ready && full) << end.report;
    EXPECT_TRUE(ended) << "the signal did not end the process";
    EXPECT_EQ(end.Signal(), signal) << "status " << end.status << " " << end.report;
    EXPECT_EQ(OutNames(), std::vector<std::string>{"block.bin"});
    EXPECT_EQ(test::ReadFile(target_), "previous");
    EXPECT_EQ(test::ReadFile(errors), TracePort::SignalGiveUpText(fifo));
}

INSTANTIATE_TEST_SUITE_P(Signals, NeverReadTrace,
                         ::testing::Combine(::testing::Values(SIGINT, SIGTERM),
                                            ::testing::Values(Stalled::InAWriteOut,
                                                              Stalled::WithLinesPending)),
                         [](const auto& info) {
                             return SignalName(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) == Stalled::InAWriteOut
                                         ? "InAWriteOut"
                                         : "WithLinesPending");
                         });

// --- threads -------------------------------------------------------------------

// A signal that another thread takes while the plan's thread holds the
// signals (as around the naming of the output file) waits for the hold.
TEST_F(SignalPlanTest, ASignalAnotherThreadTakesWaitsForTheHoldOfThePlansThread) {
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    bool ready = false, pendingOnMain = false;
    std::vector<std::string> namesDuringHold;
    const auto end = test::RunChildToItsEnd(
        [&](int report) {
            ::close(go[1]);
            InstallSignalPlan();
            std::atomic<pid_t> other{0};
            std::thread([&] {
                other = static_cast<pid_t>(::syscall(SYS_gettid));
                for (;;) {
                    ::pause();
                }
            }).detach();
            while (other == 0) {
                std::this_thread::yield();
            }
            OutputFile file(target_, TemporaryFile::Named);
            {
                SignalHold hold;
                const pid_t tid = other;
                test::Report(report, std::string(reinterpret_cast<const char*>(&tid), sizeof tid));
                char byte = 0;
                (void)!::read(go[0], &byte, 1);
            }
            test::Report(report, "survived");
        },
        [&](pid_t child, int report) {
            ::close(go[0]);
            pid_t tid = 0;
            ready = ::read(report, &tid, sizeof tid) == sizeof tid;
            if (ready) {
                ::syscall(SYS_tgkill, child, tid, SIGTERM);
                const std::string status =
                    "/proc/" + std::to_string(child) + "/task/" + std::to_string(child) + "/status";
                // Passed on to the plan's thread, where it waits for the hold.
                pendingOnMain = Eventually([&] {
                    std::ifstream in(status);
                    for (std::string line; std::getline(in, line);) {
                        if (line.rfind("SigPnd:", 0) == 0) {
                            return ((std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) &
                                    1) != 0;
                        }
                    }
                    return false;
                });
                namesDuringHold = OutNames();
            }
            (void)!::write(go[1], "G", 1);
            ::close(go[1]);
        });
    ASSERT_TRUE(ready) << end.report;
    EXPECT_TRUE(pendingOnMain);
    EXPECT_EQ(namesDuringHold.size(), 2u) << "nothing is removed while the hold lasts";
    EXPECT_EQ(end.Signal(), SIGTERM) << "status " << end.status << " " << end.report;
    EXPECT_EQ(OutNames(), std::vector<std::string>{"block.bin"});
}

// --- what the plan leaves alone ------------------------------------------------

TEST_F(SignalPlanTest, AnIgnoredSignalStaysIgnored) {
    const auto end = test::RunChildToItsEnd([&](int report) {
        std::signal(SIGHUP, SIG_IGN); // as nohup starts a program
        InstallSignalPlan();
        OutputFile file(target_, TemporaryFile::Named);
        std::raise(SIGHUP);
        test::Report(report, "survived");
    });
    EXPECT_EQ(end.report, "survived");
    EXPECT_TRUE(WIFEXITED(end.status)) << end.status;
    EXPECT_EQ(OutNames(), std::vector<std::string>{"block.bin"}) << "removed when dropped";
}

// --- a file size limit -------------------------------------------------------------

// Past the limit (ulimit -f) a write fails with EFBIG instead of SIGXFSZ
// ending the process: the output file is refused with its reason and left
// as it was, the trace keeps the failure, and the process goes on.
TEST_F(SignalPlanTest, AFileSizeLimitFailsTheWriteAndTheProcessGoesOn) {
    const auto tracePath = folder_ / "limited.trace";
    const auto end = test::RunChildToItsEnd([&](int report) {
        InstallSignalPlan();
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            OutputFile file(target_, TemporaryFile::Named);
            file.Commit(std::vector<std::uint8_t>(1000, 0x55));
            test::Report(report, "committed;");
        } catch (const EOutputFile& e) {
            test::Report(report, e.Message() + ";");
        }
        TracePort trace(std::make_unique<test::ScriptedPort>(),
                        TracePort::OpenFile(tracePath.string()), tracePath.string());
        for (int i = 0; i < 100; ++i) {
            trace.Write(0x378, static_cast<std::uint8_t>(i));
        }
        trace.Flush();
        test::Report(report, trace.Error() + ";survived");
    });
    const std::string tooLarge = std::strerror(EFBIG);
    EXPECT_EQ(end.report, "Cannot write " + target_.string() + ": " + tooLarge +
                              ";Cannot write the trace " + tracePath.string() + ": " + tooLarge +
                              ";survived");
    EXPECT_TRUE(WIFEXITED(end.status)) << end.status;
    EXPECT_EQ(OutNames(), std::vector<std::string>{"block.bin"});
    EXPECT_EQ(test::ReadFile(target_), "previous");
}

// --- the interrupt ---------------------------------------------------------------

TEST_F(SignalPlanTest, AnArmedInterruptTakesTheFirstSigintAndTheSecondEndsTheProcess) {
    const auto end = test::RunChildToItsEnd([&](int report) {
        OutputFile file(target_, TemporaryFile::Named);
        ArmInterrupt();
        std::raise(SIGINT);
        test::Report(report, InterruptRequested() ? "requested;" : "not requested;");
        std::raise(SIGINT);
        test::Report(report, "survived");
    });
    EXPECT_EQ(end.report, "requested;");
    EXPECT_EQ(end.Signal(), SIGINT) << end.status;
    EXPECT_EQ(OutNames(), std::vector<std::string>{"block.bin"});
}

} // namespace
} // namespace zembrit::platform
