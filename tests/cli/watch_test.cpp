// zembrit-cli watch against the emulated unit: the unit's memory is changed at
// the protocol's pause of a read, so that read sees the change. Ctrl+C is
// raised in a forked child, which alone sees its handler.
#include "app/number_rule.h"
#include "cli/run_cli.h"
#include "cli/watch_command.h"
#include "emulator/remote_unit.h"
#include "tests/cli/cli_runner.h"

#include <gtest/gtest.h>

#ifdef __linux__
#include "cli/standard_output.h"
#include "tests/support/child_end.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#endif

#include <csignal>
#include <numeric>
#include <regex>
#include <sstream>

namespace zembrit::cli {
namespace {

// Pause length, in milliseconds, by which the hooks tell a read from the wait between two reads.
// The tests drive watch through the pause hook: a call with this value means that a request is out
// and its answer still to come, so it is the place to count reads, change the unit or raise a
// signal. Other values belong to the interval. The hook only records or acts, so no test here
// sleeps.
constexpr std::uint32_t kReadPause = 500;

class Watch : public test::ToolTest {
protected:
    // Runs `step(n)` at the protocol pause of the n-th read (from 1).
    void AtRead(std::function<void(int)> step) {
        // The counter lives in the closure, hence `mutable`. Calling AtRead again installs a new
        // closure that counts from 1, which a test needs before a second Run.
        onPause = [this, step, reads = 0](std::uint32_t ms) mutable {
            if (ms == kReadPause) {
                step(++reads);
            }
        };
    }
};

// The lines of `text`, each without its time stamp, which must be there.
std::vector<std::string> Unstamped(const std::string& text) {
    // The pattern takes in the two blanks after the milliseconds, so what is left starts at the
    // text proper.
    static const std::regex stamp(R"(^\d\d:\d\d:\d\d\.\d\d\d  )");
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // A line without a stamp is still returned, unchanged, so the caller's comparison goes on
        // after this failure.
        EXPECT_TRUE(std::regex_search(line, stamp)) << "no time stamp: " << line;
        lines.push_back(std::regex_replace(line, stamp, ""));
    }
    return lines;
}

// Everything but the summary, the last line.
std::string Body(const std::string& out) {
    // The search starts at size - 2 to step over the final newline. For "a\nb\n" it starts at
    // index 2 and finds the newline at 1, so the body is "a\n" and the summary "b\n". The text
    // must end in a newline.
    const auto last = out.rfind('\n', out.size() - 2);
    return last == std::string::npos ? "" : out.substr(0, last + 1);
}
// Splits at the same place as Body, so the two together give the whole text. A text of one line is
// all summary and has an empty body.
std::string Summary(const std::string& out) {
    const auto last = out.rfind('\n', out.size() - 2);
    return out.substr(last == std::string::npos ? 0 : last + 1);
}

TEST_F(Watch, PrintsOnlyTheBytesThatChangedSinceTheReadBefore) {
    AtRead([this](int read) {
        if (read == 2) {
            current->Memory()[0x104] = 'X'; // was 'Y' of "READY."
            current->Memory()[0x10F] = 'A'; // was a blank
        }
        // Putting the old value back must count as a change: read 3 is compared with read 2, not
        // with read 1. Read 4 finds nothing new and prints nothing, which leaves two changes from
        // read 2 and one from read 3.
        if (read == 3) {
            current->Memory()[0x104] = 'Y';
        }
    });
    const auto result = Run({"watch", "$0100", "16", "--count", "4", "--interval", "0"});
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    EXPECT_EQ(Unstamped(Body(result.out)), (std::vector<std::string>{
                                               "read 16 bytes from 000100",
                                               "000104  was 59  now 58",
                                               "00010F  was 20  now 41",
                                               "000104  was 58  now 59",
                                           }));
    EXPECT_EQ(Summary(result.out), "4 reads, 0 failed, 3 changes\n");
    EXPECT_EQ(pauses, std::vector<std::uint32_t>(4, kReadPause)) << "no wait with --interval 0";
}

TEST_F(Watch, AFailedReadIsReportedAndTheWatchGoesOnUnlessToldToStop) {
    // The unit takes its acknowledgement when a request arrives, before the
    // pause: a wrong one set at the pause of read 1 answers read 2.
    const auto failSecond = [this](int read) {
        // At the pause of read 2 the override is cleared again. Read 2 has already taken the wrong
        // value by then, so it alone fails and read 3 succeeds.
        current->SetAcknowledgementOverride(read == 1 ? std::optional<std::uint8_t>(0x00)
                                                      : std::nullopt);
        if (read == 3) {
            current->Memory()[0x100] = 'r';
        }
    };
    AtRead(failSecond);
    auto result = Run({"watch", "$0100", "8", "--count", "3", "--interval", "0"});
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    const auto errors = Unstamped(result.err);
    ASSERT_EQ(errors.size(), 1u) << result.err;
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(errors[0].rfind("read failed: ", 0), 0u) << errors[0];
    EXPECT_GT(errors[0].size(), std::string("read failed: ").size()) << "with the reason";
    EXPECT_EQ(Unstamped(Body(result.out)),
              (std::vector<std::string>{"read 8 bytes from 000100", "000100  was 52  now 72"}))
        << "the third read is compared with the first, the last good one";
    EXPECT_EQ(Summary(result.out), "3 reads, 1 failed, 1 change\n");

    // Restarts the count at 1. With the old closure the next read would be number 4 and the
    // override would never be set.
    AtRead(failSecond);
    result = Run({"watch", "$0100", "8", "--count", "3", "--interval", "0", "--stop-on-error"});
    EXPECT_EQ(result.status, kExitExchangeFailed);
    EXPECT_EQ(Unstamped(result.err).size(), 1u);
    // The watch stops at read 2, so the change planned for read 3 never happens.
    EXPECT_EQ(Summary(result.out), "2 reads, 1 failed, 0 changes\n");
}

TEST_F(Watch, WaitsTheIntervalBetweenReadsAtThePauseSeam) {
    struct Case {
        std::vector<std::string> interval;
        // Only the sum is checked, so the wait may arrive as one pause or as several shorter ones.
        std::uint32_t waited; // in all, between the two reads
    };
    const Case cases[] = {{{}, 1000}, {{"--interval", "0.25"}, 250}, {{"--interval", "2"}, 2000}};
    for (const auto& c : cases) {
        // The fixture's list keeps growing from one Run to the next.
        pauses.clear();
        std::vector<std::string> args = {"watch", "0", "4", "--count", "2"};
        args.insert(args.end(), c.interval.begin(), c.interval.end());
        ASSERT_EQ(Run(args).status, kExitSuccess);
        // With fewer than two pauses the range summed below would run backwards.
        ASSERT_GE(pauses.size(), 2u);
        EXPECT_EQ(pauses.front(), kReadPause);
        EXPECT_EQ(pauses.back(), kReadPause);
        EXPECT_EQ(std::accumulate(pauses.begin() + 1, pauses.end() - 1, 0u), c.waited);
    }
}

TEST(WatchSeconds, TakeUpToThreeDecimalsAndNothingElse) {
    // The largest value is 4294967.295 s, which is 4294967295 ms, the top of 32 bits; 4294967.296
    // in the list below is one millisecond too many. Leading zeros do not make a number octal:
    // "007" is 7 s.
    const std::pair<const char*, std::uint32_t> good[] = {
        {"0", 0},      {"1", 1000},  {"0.25", 250},
        {"2.5", 2500}, {"0.001", 1}, {"4294967.295", 4294967295u},
        {"007", 7000},
    };
    for (const auto& [text, ms] : good) {
        EXPECT_EQ(SecondsToMilliseconds(text), ms) << text;
    }
    for (const char* bad : {"", "-1", "+1", "1.2345", "abc", ".5", "1.", "1,5", " 1", "1 ",
                            "4294967.296", "99999999999", "0x10", "1e3"}) {
        EXPECT_THROW(SecondsToMilliseconds(bad), EConvertError) << bad;
    }
}

TEST_F(Watch, BadArgumentsAreABadCommandLine) {
    for (const std::vector<std::string>& extra : {std::vector<std::string>{"--count", "0"},
                                                  {"--count", "-3"},
                                                  {"--count", "x"},
                                                  {"--interval", "-1"},
                                                  {"--interval", "1.2345"}}) {
        std::vector<std::string> args = {"watch", "0", "4"};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto result = Run(args);
        EXPECT_EQ(result.status, kExitUsage) << extra[0] << " " << extra[1];
        EXPECT_EQ(unit, nullptr) << "refused before the port is opened";
    }
}

#ifdef __linux__
// Standard output on /dev/full: the first line that cannot be written ends
// the watch, with the write error and its status, after one read.
TEST(WatchOutput, TheFirstFailedWriteEndsTheWatchWithTheWriteError) {
    // Every write to /dev/full fails with ENOSPC, the error whose text is expected below.
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    std::vector<std::uint32_t> pauses;
    int status = -1;
    std::ostringstream err;
    {
        // The inner block destroys the stream before its descriptor is closed.
        DescriptorStream out(full);
        CliHooks hooks;
        hooks.pause = [&](std::uint32_t ms) { pauses.push_back(ms); };
        // With a count of 50 and no interval, a watch that ignored the failed write would record
        // 50 pauses instead of one.
        const char* argv[] = {"zembrit-cli", "--port",  "emulated", "watch",      "$0100",
                              "4",           "--count", "50",       "--interval", "0"};
        status = RunCli(static_cast<int>(std::size(argv)), argv, out, err, hooks);
    }
    ::close(full);
    EXPECT_EQ(status, kExitOutputFile);
    EXPECT_EQ(err.str(), std::string("write error: ") + std::strerror(ENOSPC) + "\n");
    EXPECT_EQ(pauses, std::vector<std::uint32_t>{kReadPause}) << "one read, then the end";
}

// In a child: a watch without --count, Ctrl+C raised at the given pause;
// then one more Ctrl+C, which must end the child. Returns "status|output|"
// and how the child ended.
test::ChildEnd WatchUntilInterrupted(std::vector<std::string> args,
                                     std::function<bool(std::uint32_t)> interruptAt) {
    return test::RunChildToItsEnd([&](int report) {
        cli::CliHooks hooks;
        hooks.pause = [&](std::uint32_t ms) {
            if (interruptAt(ms)) {
                // raise returns only after the handler has run, so the tool has the interrupt
                // before its pause ends.
                std::raise(SIGINT);
            }
        };
        const auto result = test::RunTool(std::move(args), {}, std::move(hooks));
        test::Report(report, std::to_string(result.status) + "|" + result.out + "|");
        std::raise(SIGINT); // once the watch is over, Ctrl+C ends the process again
        // Reached only if the signal above did not end the child, so the word in a report shows
        // that watch left its handling of SIGINT in place.
        test::Report(report, "survived");
    });
}

TEST(WatchInterrupt, CtrlCEndsTheWatchAfterTheReadUnderWayWithStatus0AndASummary) {
    // The child counts in its own copy; here in the parent the value stays 0.
    int reads = 0;
    const auto end =
        WatchUntilInterrupted({"--port", "emulated", "watch", "$0100", "4", "--interval", "0"},
                              [&](std::uint32_t ms) { return ms == kReadPause && ++reads == 3; });
    EXPECT_EQ(end.report.substr(0, 2), "0|");
    // The newline in front and the bar behind pin the summary as a whole line and the last of the
    // output.
    EXPECT_NE(end.report.find("\n3 reads, 0 failed, 0 changes\n|"), std::string::npos)
        << end.report;
    EXPECT_EQ(end.Signal(), SIGINT) << "status " << end.status << ": " << end.report;
}

TEST(WatchInterrupt, CtrlCCutsTheWaitShort) {
    bool waiting = false;
    const auto end = WatchUntilInterrupted(
        {"--port", "emulated", "watch", "$0100", "4", "--interval", "3600"}, [&](std::uint32_t ms) {
            // True only at the first pause that is not a read's, so the signal comes once, at the
            // start of the hour's wait. The summary's single read shows that no second one
            // followed.
            const bool first = ms != kReadPause && !waiting;
            waiting = waiting || ms != kReadPause;
            return first;
        });
    EXPECT_EQ(end.report.substr(0, 2), "0|");
    EXPECT_NE(end.report.find("\n1 read, 0 failed, 0 changes\n|"), std::string::npos) << end.report;
    EXPECT_EQ(end.Signal(), SIGINT) << "status " << end.status << ": " << end.report;
}
#endif

} // namespace
} // namespace zembrit::cli
