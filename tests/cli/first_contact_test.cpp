// The tool's first contact with a cable: ping, lines, --trace and -v, against
// the emulated unit (its silence and its wrong acknowledgement), a recording
// port and the /dev/port backend on a stand-in file.
#include "cli/lines_command.h"
#include "cli/run_cli.h"
#include "platform/backends/devport_port.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/read_file.h"
#include "tests/support/scripted_port.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace zembrit::cli {
namespace {

using emulator::RemoteUnit;
using Outcome = zembrit::test::CliOutcome;

using zembrit::test::RunEmulated;

// The test's name keeps apart the files of tests that pass the same word, and the word keeps apart
// two files of one test. It has to be called while a test runs, since current_test_info() is null
// otherwise. The file is not created here, and the callers remove it themselves.
std::filesystem::path TempFile(const char* what) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::filesystem::path(::testing::TempDir()) /
           (std::string("zembrit-") + what + "-" + info->name());
}

using test::ReadFile;

// Compared as the whole of standard error, line end included, when a wait runs out without -v;
// with -v it is the first line.
const std::string kTimeout = "Error waiting for port response\n";

// --- ping -----------------------------------------------------------------------

TEST(Ping, SaysThatTheUnitAnsweredAndRunsOnlyTheSynchronisingExchange) {
    const auto result = RunEmulated({"ping"});
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    // regex_match has to cover the entire output, so extra text fails; the time varies from run to
    // run, hence a pattern with exactly one decimal.
    EXPECT_TRUE(
        std::regex_match(result.out, std::regex("remote unit answered in [0-9]+\\.[0-9] ms\n")))
        << result.out;
    ASSERT_NE(result.unit, nullptr);
    // A single Sync frame shows that no command frame follows the synchronising one.
    ASSERT_EQ(result.unit->ReceivedFrames().size(), 1u);
    EXPECT_EQ(result.unit->ReceivedFrames()[0].kind, emulator::FrameKind::Sync);
}

// A silent far end, with and without -v: the message stays the link's own;
// -v adds where the wait stood.
TEST(Ping, ASilentUnitEndsWithTheTimeOutAndVerboseSaysWhere) {
    // With no answers allowed the unit is silent from the start, so the very first step,
    // synchronising, is where the wait runs out.
    const auto silent = [](RemoteUnit& unit) { unit.SetSilentAfterAnswers(0); };
    const auto plain = RunEmulated({"ping"}, silent);
    EXPECT_EQ(plain.status, kExitExchangeFailed);
    EXPECT_EQ(plain.err, kTimeout);
    EXPECT_EQ(plain.out, "");

    // The added text is pinned exactly. The last value 0x00 agrees with bit 3 still being 0.
    const auto verbose = RunEmulated({"-v", "ping"}, silent);
    EXPECT_EQ(verbose.status, kExitExchangeFailed);
    EXPECT_EQ(verbose.err, kTimeout + "while waiting at synchronising: control 0x37A bit 3 still 0 "
                                      "after 800000 reads (last 0x00)\n"
                                      "likely causes, most likely first: 1. the remote unit not "
                                      "answering\n");
}

TEST(Verbose, NamesTheDataByteWhereABlockBrokeOff) {
    // Two bytes get through, so the wait that fails belongs to the third: the message counts data
    // bytes from 1. The pattern leaves the level of bit 7 and the last value open and fixes the
    // place and the number of reads.
    const auto result = RunEmulated({"--verbose", "read", "0", "16"},
                                    [](RemoteUnit& unit) { unit.SetStopAfterDataBytes(2); });
    EXPECT_EQ(result.status, kExitExchangeFailed);
    EXPECT_TRUE(std::regex_match(
        result.err, std::regex("Error waiting for port response\nwhile waiting at data "
                               "byte 3 of 16: status 0x379 bit 7 still [01] after "
                               "800000 reads \\(last 0x[0-9A-F]{2}\\)\nlikely causes, most "
                               "likely first: 1\\. the remote unit not answering\n")))
        << result.err;
}

TEST(Verbose, AddsNothingToAWrongAcknowledgement) {
    // The bracketed number in the message is the wrong acknowledgement in decimal: 0x5A is 90. A
    // byte did arrive, so there is no place of waiting for -v to report.
    const auto result = RunEmulated(
        {"-v", "read", "0", "16"}, [](RemoteUnit& unit) { unit.SetAcknowledgementOverride(0x5A); });
    EXPECT_EQ(result.status, kExitExchangeFailed);
    EXPECT_EQ(result.err, "(90) " + kTimeout) << "no wait ran out";
}

// --- lines --------------------------------------------------------------------------

TEST(Lines, ReadsEachRegisterOnceAndNeverWrites) {
    // The script answers by address alone, and any address other than 0x378 and 0x379 gets 0x0C. A
    // stray read would still show, because the recording port logs its address.
    test::RecordingPort port(std::make_unique<test::ScriptedPort>(
        [](std::uint16_t address, const test::ScriptedPort&) -> std::uint8_t {
            return address == 0x378 ? 0x47 : address == 0x379 ? 0x87 : 0x0C;
        }));
    std::ostringstream out;
    ShowLines(out, port);
    // Comparing the whole log checks the order, the single read of each register and the absence
    // of writes in one go.
    EXPECT_EQ(port.Log(),
              (std::vector{test::R(0x378, 0x47), test::R(0x379, 0x87), test::R(0x37A, 0x0C)}));
    const std::string text = out.str();
    for (const char* part : {"data     0x378  0x47  0100 0111", "status   0x379  0x87  1000 0111",
                             "control  0x37A  0x0C  0000 1100"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << " in:\n" << text;
    }
    // Each line the link uses: who drives it and its level now.
    EXPECT_TRUE(std::regex_search(text, std::regex("bit 7 +BUSY +remote unit +1 ")));
    // The expected levels are the register bits as read. Status 0x87 is 1000 0111, so bit 7 is 1
    // and bits 3-6 are 0000; control 0x0C is 0000 1100, so bits 2 and 3 are 1 and bit 0 is 0.
    EXPECT_TRUE(std::regex_search(text, std::regex("bits 3-6 +S3-S6 +remote unit +0000 ")));
    EXPECT_TRUE(std::regex_search(text, std::regex("bit 0 +STROBE +PC +0 ")));
    EXPECT_TRUE(std::regex_search(text, std::regex("bit 3 +SELECTIN +remote unit +1 ")));
    EXPECT_TRUE(std::regex_search(text, std::regex("bit 2 +nINIT +PC +1 ")));
}

#ifdef __linux__ // the /dev/port backend is Linux's
TEST(Lines, ShowsWhatTheDevPortBackendReads) {
    const auto path = TempFile("lines-devport");
    // The backend uses the port address as the offset in the file, so 0x37B bytes are just enough
    // for 0x37A, the last register, to exist.
    std::string bytes(0x37B, '\0');
    bytes[0x378] = '\x55';
    bytes[0x379] = '\x78';
    bytes[0x37A] = '\x04';
    // The temporary stream closes at the end of this statement, which puts the bytes in the file
    // before the port opens it.
    std::ofstream(path, std::ios::binary) << bytes;
    platform::DevPortPort port(0x378, path.string());
    ASSERT_TRUE(port.Usable()) << port.Error();
    std::ostringstream out;
    ShowLines(out, port);
    EXPECT_NE(out.str().find("status   0x379  0x78  0111 1000"), std::string::npos) << out.str();
    EXPECT_EQ(ReadFile(path), bytes) << "nothing written";
    std::filesystem::remove(path);
}
#endif

TEST(Lines, TheCommandReadsTheChosenPortAndWritesNothing) {
    const auto result = RunEmulated({"lines"});
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    EXPECT_NE(result.out.find("control  0x37A  0x04"), std::string::npos) << result.out;
    // The counts cover the whole run, opening the port included: three reads are one for each
    // register, with none left over for a probe.
    EXPECT_EQ(result.unit->RegisterWrites(), 0u);
    EXPECT_EQ(result.unit->RegisterReads(), 3u);
}

// --- --trace ------------------------------------------------------------------------

TEST(TraceOption, WritesTheAccessesAndStepsOfTheCommand) {
    const auto path = TempFile("trace");
    const auto result = RunEmulated({"--trace", path.string(), "read", "0", "4"});
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    const std::string trace = ReadFile(path);
    // rfind from position 0 can match only at the start, so this is a prefix check: the trace has
    // to open with the synchronising step and its first two writes.
    EXPECT_EQ(trace.rfind("# synchronising\nW 378 00\nW 37a 04\n", 0), 0u) << trace;
    // The pause is traced at its full length although the runner's default pause does not sleep.
    // As one string, the two lines also have to be adjacent, with no port access between them.
    EXPECT_NE(trace.find("# pause of 500 ms\n# acknowledgement\n"), std::string::npos);
    EXPECT_NE(trace.find("# data byte 4 of 4\n"), std::string::npos);
    std::filesystem::remove(path);
}

TEST(TraceOption, IsWrittenOutWhenTheCommandFails) {
    const auto path = TempFile("trace-failed");
    const auto result = RunEmulated({"--trace", path.string(), "ping"},
                                    [](RemoteUnit& unit) { unit.SetSilentAfterAnswers(0); });
    EXPECT_EQ(result.status, kExitExchangeFailed);
    const std::string trace = ReadFile(path);
    // Equal reads in a row are folded into one line with a count, and the line about the wait
    // comes straight after it. The count is the 800000 reads that -v reports for the same silence.
    EXPECT_NE(trace.find("R 37a 00 x800000\n# the wait ran out"), std::string::npos) << trace;
    std::filesystem::remove(path);
}

// --trace and -v together: each output is whole, as it is alone, and both
// name the same place.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // The search resumes one character after each match, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST(TraceAndVerbose, ASuccessfulReadGivesTheOutputsOfEachAlone) {
    // The two traces need separate files because both are read back and compared after all three
    // runs.
    const auto alone = TempFile("trace-alone");
    const auto both = TempFile("trace-both");
    const auto traced = RunEmulated({"--trace", alone.string(), "read", "0", "16"});
    const auto verbose = RunEmulated({"-v", "read", "0", "16"});
    const auto together = RunEmulated({"-v", "--trace", both.string(), "read", "0", "16"});
    ASSERT_EQ(together.status, kExitSuccess) << together.err;
    EXPECT_EQ(together.out, verbose.out);
    EXPECT_EQ(together.out, traced.out);
    // Without this check, three empty outputs would pass the comparisons above.
    EXPECT_NE(together.out, "") << "the dump";
    EXPECT_EQ(together.err, "");
    const std::string trace = ReadFile(both);
    // Byte equality works only because the trace holds nothing that differs between runs, such as
    // a measured time; adding such a value would break this test.
    EXPECT_EQ(trace, ReadFile(alone));
    EXPECT_EQ(Count(trace, "# data byte 16 of 16\n"), 1u) << trace;
    std::filesystem::remove(alone);
    std::filesystem::remove(both);
}

TEST(TraceAndVerbose, ABrokenOffReadKeepsTheWholeMessageAndTheWholeTrace) {
    // Each run gets its own unit, and the same set-up stops each of them after two bytes, so all
    // three break off at byte 3.
    const auto stop = [](RemoteUnit& unit) { unit.SetStopAfterDataBytes(2); };
    const auto alone = TempFile("trace-alone");
    const auto both = TempFile("trace-both");
    const auto traced = RunEmulated({"--trace", alone.string(), "read", "0", "16"}, stop);
    const auto verbose = RunEmulated({"-v", "read", "0", "16"}, stop);
    const auto together = RunEmulated({"-v", "--trace", both.string(), "read", "0", "16"}, stop);
    EXPECT_EQ(together.status, kExitExchangeFailed);
    EXPECT_EQ(together.out, "");
    EXPECT_EQ(together.err, verbose.err) << "the message and where the exchange stopped, once";
    const std::string trace = ReadFile(both);
    EXPECT_EQ(trace, ReadFile(alone));
    // The step -v names is the trace's last step, and its wait ran out once.
    EXPECT_EQ(Count(together.err, kTimeout), 1u) << together.err;
    EXPECT_EQ(Count(together.err, "while waiting at data byte 3 of 16: "), 1u) << together.err;
    EXPECT_EQ(Count(trace, "# data byte 3 of 16\n"), 1u) << trace;
    EXPECT_EQ(Count(trace, "# data byte 4 of 16\n"), 0u) << trace;
    EXPECT_EQ(Count(trace, "# the wait ran out"), 1u) << trace;
    // find gives npos for missing text, which is greater than any position, so this order check
    // relies on the counts above to prove that both lines are there.
    EXPECT_GT(trace.find("# the wait ran out"), trace.find("# data byte 3 of 16\n")) << trace;
    std::filesystem::remove(alone);
    std::filesystem::remove(both);
}

TEST(TraceOption, AFileThatCannotBeWrittenEndsWithTheOutputFileStatus) {
    // The folder does not exist, so the trace file cannot be created.
    const auto result = RunEmulated({"--trace", "/nonexistent-folder/trace", "ping"});
    EXPECT_EQ(result.status, kExitOutputFile);
    // Only the start is compared; the reason after the last colon is left open.
    EXPECT_EQ(result.err.rfind("Cannot write the trace /nonexistent-folder/trace: ", 0), 0u)
        << result.err;
    // The unit exists even though the trace was refused, so the port is opened first; the empty
    // frame list shows that nothing was sent to it.
    EXPECT_EQ(result.unit->ReceivedFrames().size(), 0u) << "refused before any traffic";
}

} // namespace
} // namespace zembrit::cli
