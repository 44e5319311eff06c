// zembrit-cli stopped by each signal of the signal plan at each stage of a
// read, in a forked child that runs the tool in-process as its main does
// (standard descriptors kept, the plan installed first): with and without
// --trace, with an unnamed temporary file and with the named one of a file
// system without unnamed files. The signal ends the process; the target is
// as it was, nothing is left beside it, and the trace holds every access up
// to the signal, once, as a run that was not stopped wrote it. Also watch's
// second Ctrl+C in the middle of an exchange.
#include "platform/machine.h"
#include "platform/process/signal_plan.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/child_end.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zembrit::cli {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kReadPause = 500;
constexpr char kLength[] = "64";

// Where in a read the signal comes.
enum class Stage {
    FirstStep,   // the output file open, before the first access
    Pause,       // at the protocol's pause, the request sent
    DataByte,    // in the middle of the data, a folded wait pending
    ExchangeEnd, // the block read, the file not yet written
};

std::string StageName(Stage stage) {
    switch (stage) {
    case Stage::FirstStep:
        return "FirstStep";
    case Stage::Pause:
        return "Pause";
    case Stage::DataByte:
        return "DataByte";
    case Stage::ExchangeEnd:
        return "ExchangeEnd";
    }
    return "";
}

// Raises `signal` (once) at its stage; added before the trace, so the trace
// has not yet seen the step or the end.
class SignalAtStage : public platform::PortObserver {
public:
    SignalAtStage(Stage stage, int signal) : stage_(stage), signal_(signal) {}
    void OnStep(const platform::Step& step) override {
        if ((stage_ == Stage::FirstStep) ||
            (stage_ == Stage::DataByte && std::strcmp(step.what, "data byte") == 0 &&
             step.number == 2)) {
            Raise();
        }
    }
    void OnWaitTimeout(const platform::WaitTimeout&) override {}
    void OnExchangeEnd() override {
        if (stage_ == Stage::ExchangeEnd) {
            Raise();
        }
    }
    void OnPause(std::uint32_t ms) {
        if (stage_ == Stage::Pause && ms == kReadPause) {
            Raise();
        }
    }

private:
    void Raise() {
        if (!raised_) {
            raised_ = true;
            std::raise(signal_);
        }
    }
    Stage stage_;
    int signal_;
    bool raised_ = false;
};

using test::ReadLines;

class SignalStages : public ::testing::TestWithParam<std::tuple<int, Stage>> {
protected:
    void SetUp() override { fs::create_directories(folder_ / "out"); }

    std::vector<std::string> OutNames() const { return test::FolderNames(folder_ / "out"); }

    // Runs the tool in a child as main runs it; `observer` (if any) is added
    // to the machine before the trace, and hears the pauses.
    static test::ChildEnd RunInChild(const std::vector<std::string>& args,
                                     platform::TemporaryFile temporary, SignalAtStage* observer) {
        return test::RunChildToItsEnd([&](int report) {
            platform::InstallSignalPlan();
            CliHooks hooks;
            hooks.temporary = temporary;
            hooks.pause = [&](std::uint32_t ms) {
                if (observer != nullptr) {
                    observer->OnPause(ms);
                }
            };
            hooks.openPort = [&](const app::PortOptions& options, platform::PauseHandler pause,
                                 platform::DeviceOpener opener) {
                app::OpenedMachine opened =
                    app::OpenMachine(options, std::move(pause), std::move(opener));
                if (observer != nullptr) {
                    opened.machine->Observe(*observer);
                }
                return opened;
            };
            const auto outcome = test::RunTool(args, {}, std::move(hooks));
            test::Report(report,
                         "ended with " + std::to_string(outcome.status) + ": " + outcome.err);
        });
    }

    test::TempFolder folder_;
};

TEST_P(SignalStages, EndTheReadLeaveTheTargetAndKeepEveryTracedAccessOnce) {
    const auto [signal, stage] = GetParam();
    const auto target = folder_ / "out" / "block.bin";
    const auto reference = folder_ / "reference.trace";
    const auto trace = folder_ / "stopped.trace";
    const std::vector<std::string> read = {"read", "0", kLength, "-o", target.string()};

    // The trace of a read that was not stopped.
    std::vector<std::string> args = {"--port", "emulated", "--trace", reference.string()};
    args.insert(args.end(), read.begin(), read.end());
    const auto whole = RunInChild(args, platform::TemporaryFile::Named, nullptr);
    ASSERT_TRUE(WIFEXITED(whole.status) && WEXITSTATUS(whole.status) == 0) << whole.report;
    const auto referenceLines = ReadLines(reference);
    ASSERT_FALSE(referenceLines.empty());

    for (bool traced : {false, true}) {
        for (auto temporary :
             {platform::TemporaryFile::UnnamedWherePossible, platform::TemporaryFile::Named}) {
            SCOPED_TRACE(std::string(traced ? "--trace" : "no trace") +
                         (temporary == platform::TemporaryFile::Named ? ", named" : ", unnamed"));
            std::ofstream(target, std::ios::trunc) << "previous";
            fs::remove(trace);
            args = {"--port", "emulated"};
            if (traced) {
                args.insert(args.end(), {"--trace", trace.string()});
            }
            args.insert(args.end(), read.begin(), read.end());
            SignalAtStage observer(stage, signal);
            const auto end = RunInChild(args, temporary, &observer);

            EXPECT_EQ(end.Signal(), signal) << "status " << end.status << ": " << end.report;
            EXPECT_EQ(test::ReadFile(target), "previous");
            EXPECT_EQ(OutNames(), std::vector<std::string>{"block.bin"});
            if (!traced) {
                EXPECT_FALSE(fs::exists(trace));
                continue;
            }
            // What the stopped run traced is the start of the whole trace,
            // up to the stage, each line once.
            const auto lines = ReadLines(trace);
            ASSERT_LE(lines.size(), referenceLines.size());
            EXPECT_TRUE(std::equal(lines.begin(), lines.end(), referenceLines.begin()))
                << "the trace differs from the whole one";
            const std::size_t n = lines.size();
            switch (stage) {
            case Stage::FirstStep:
                ASSERT_LT(n, referenceLines.size());
                EXPECT_EQ(referenceLines[n], "# synchronising");
                break;
            case Stage::Pause:
                ASSERT_GT(n, 0u);
                EXPECT_EQ(lines.back(), "# pause of 500 ms");
                break;
            case Stage::DataByte:
                ASSERT_LT(n, referenceLines.size());
                EXPECT_EQ(referenceLines[n], std::string("# data byte 2 of ") + kLength);
                break;
            case Stage::ExchangeEnd:
                EXPECT_EQ(n, referenceLines.size()) << "every access of the read";
                break;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalStages,
                         ::testing::Combine(::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT,
                                                              SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM,
                                                              SIGXCPU),
                                            ::testing::Values(Stage::FirstStep, Stage::Pause,
                                                              Stage::DataByte, Stage::ExchangeEnd)),
                         [](const auto& info) {
                             return std::string(sigabbrev_np(std::get<0>(info.param))) +
                                    StageName(std::get<1>(info.param));
                         });

// Ctrl+C twice at the pause of watch's first read: the first asks the watch
// to end after the read, the second ends the process at once, the trace
// written out first.
TEST(WatchSecondInterrupt, WritesOutTheTraceBeforeTheProcessEnds) {
    const test::TempFolder folder;
    const auto reference = folder / "read.trace";
    const auto trace = folder / "watch.trace";
    const auto run = [](const std::vector<std::string>& args, bool interrupt) {
        return test::RunChildToItsEnd([&](int report) {
            platform::InstallSignalPlan();
            CliHooks hooks;
            hooks.pause = [&](std::uint32_t ms) {
                if (interrupt && ms == kReadPause) {
                    std::raise(SIGINT);
                    test::Report(report, "first Ctrl+C taken;");
                    std::raise(SIGINT);
                }
            };
            const auto outcome = test::RunTool(args, {}, std::move(hooks));
            test::Report(report, "ended with " + std::to_string(outcome.status));
        });
    };
    const auto whole =
        run({"--port", "emulated", "--trace", reference.string(), "read", "$0100", "16"}, false);
    ASSERT_TRUE(WIFEXITED(whole.status)) << whole.report;
    const auto end = run({"--port", "emulated", "--trace", trace.string(), "watch", "$0100", "16",
                          "--interval", "0"},
                         true);
    EXPECT_EQ(end.report, "first Ctrl+C taken;");
    EXPECT_EQ(end.Signal(), SIGINT) << end.status;
    const auto lines = ReadLines(trace);
    const auto referenceLines = ReadLines(reference);
    ASSERT_FALSE(lines.empty()) << "the trace was not written out";
    ASSERT_LE(lines.size(), referenceLines.size());
    EXPECT_TRUE(std::equal(lines.begin(), lines.end(), referenceLines.begin()));
    EXPECT_EQ(lines.back(), "# pause of 500 ms");
}

} // namespace
} // namespace zembrit::cli
