// print --text-file: the text comes from a file or standard input, and then
// goes out exactly as the same text given on the command line (the same
// frames), under the same length rule and messages; a file that cannot be
// read is refused before any traffic.
#include "cli/run_cli.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/case_table.h"
#include "tests/support/write_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace zembrit::cli {
namespace {

using zembrit::test::PrintTo;
using zembrit::test::WriteFile;

struct TextCase {
    const char* name;
    std::string text;
};

// Adds the parameter to ToolTest, which supplies the folder. The fixture also serves a TEST_F,
// where no parameter exists, so its shared code must not call GetParam(); RunEachWay therefore
// takes the text as an argument.
class PrintTextFile : public test::ToolTest, public ::testing::WithParamInterface<TextCase> {
protected:
    // `print 3 4 TEXT` and the same text through --text-file FILE and
    // --text-file - (standard input): what each printed and sent.
    struct Runs {
        // `given` is the run the other two are measured against. Each has an emulated unit of its
        // own, so the frames of one do not mix with those of another.
        test::CliOutcome given, file, input;
    };
    Runs RunEachWay(const std::string& text) {
        const auto file = Folder() / "text.txt";
        WriteFile(file, text);
        Runs runs;
        runs.given = test::RunEmulated({"print", "3", "4", text});
        runs.file = test::RunEmulated({"print", "3", "4", "--text-file", file.string()});
        std::istringstream input(text);
        cli::CliHooks hooks;
        // The hook holds just the address of the stream, so `input` has to live until the run
        // below has returned.
        hooks.input = &input;
        runs.input = test::RunEmulated({"print", "3", "4", "--text-file", "-"}, {}, hooks);
        return runs;
    }
};

TEST_P(PrintTextFile, SendsWhatTheCommandLineSends) {
    const auto runs = RunEachWay(GetParam().text);
    for (const auto* run : {&runs.file, &runs.input}) {
        SCOPED_TRACE(run == &runs.file ? "file" : "standard input");
        EXPECT_EQ(run->status, runs.given.status);
        EXPECT_EQ(run->out, runs.given.out);
        EXPECT_EQ(run->err, runs.given.err);
        // The units are dereferenced below, so a missing one has to stop the test here.
        ASSERT_NE(run->unit, nullptr);
        ASSERT_NE(runs.given.unit, nullptr);
        EXPECT_EQ(run->unit->ReceivedFrames(), runs.given.unit->ReceivedFrames());
        EXPECT_EQ(run->unit->ScreenRow(4), runs.given.unit->ScreenRow(4));
    }
}

// The expected result is whatever the command line gives, not a fixed text. LineEndsKept would
// show a reader that trims the last line feed or converts "\r\n"; Longest is the greatest length
// accepted, 32767.
INSTANTIATE_TEST_SUITE_P(Texts, PrintTextFile,
                         ::testing::Values(TextCase{"Word", "HELLO"}, TextCase{"Empty", ""},
                                           TextCase{"LineEndsKept", "two\r\nlines\n"},
                                           TextCase{"EveryByte",
                                                    [] {
                                                        std::string all;
                                                        // Starts at 1 because a command-line argument ends
                                                        // at the first zero byte, so such a text could not
                                                        // be given both ways. The result has 255 characters.
                                                        for (int c = 1; c < 256; ++c) {
                                                            all += static_cast<char>(c);
                                                        }
                                                        return all;
                                                    }()},
                                           TextCase{"Longest", std::string(32767, 'L')}),
                         zembrit::test::CaseName{});

// Too long: the same message as on the command line, with the full length
// also past what is kept of the file; nothing is sent.
TEST_F(PrintTextFile, ATextTooLongIsRefusedAsOnTheCommandLine) {
    // 32768 is the first length refused, one above the limit. With 200000 the message must still
    // state the true length, so the rest of the input has to be counted even where it is not
    // stored.
    for (const std::size_t length : {std::size_t{32768}, std::size_t{200000}}) {
        SCOPED_TRACE(length);
        const auto runs = RunEachWay(std::string(length, 'x'));
        for (const auto* run : {&runs.given, &runs.file, &runs.input}) {
            EXPECT_EQ(run->status, kExitUsage);
            EXPECT_EQ(run->err, "Text of " + std::to_string(length) +
                                    " characters is too long to print (at most 32767)\n");
            ASSERT_NE(run->unit, nullptr);
            // Both counts are unsigned, so a sum of 0 means that no port register was read or
            // written.
            EXPECT_EQ(run->unit->RegisterReads() + run->unit->RegisterWrites(), 0u);
        }
    }
}

struct RefusedCase {
    const char* name;
    // A function and not a list, because the folder is known only once the test runs, after the
    // cases have been built.
    std::function<std::vector<std::string>(const std::filesystem::path& folder)> args;
    // May contain the word FOLDER, which the test replaces by the real path.
    std::string err;
};

class PrintTextFileRefused : public test::ToolTest,
                             public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(PrintTextFileRefused, BeforeAnyTraffic) {
    const auto& c = GetParam();
    const auto result = test::RunEmulated(c.args(Folder()));
    EXPECT_EQ(result.status, kExitUsage);
    std::string err = c.err;
    const std::string folder = "FOLDER";
    // Replaces the first FOLDER alone; messages without it are compared as they are.
    if (const auto at = err.find(folder); at != std::string::npos) {
        err.replace(at, folder.size(), Folder().string());
    }
    EXPECT_EQ(result.err, err);
    EXPECT_EQ(result.out, "");
    // Some outcomes may carry no unit, and then there are no registers to count.
    if (result.unit) {
        EXPECT_EQ(result.unit->RegisterReads() + result.unit->RegisterWrites(), 0u);
    }
}

// Follows the errors in the arguments themselves; a file that cannot be read gives its reason
// without this hint, though the exit status is the same.
const std::string kMore = "Run with --help for more information.\n";

INSTANTIATE_TEST_SUITE_P(
    Files, PrintTextFileRefused,
    ::testing::Values(
        RefusedCase{"MissingFile",
                    [](const auto& f) {
                        return std::vector<std::string>{"print", "0", "0", "--text-file",
                                                        (f / "missing.txt").string()};
                    },
                    "Cannot read " + (std::filesystem::path("FOLDER") / "missing.txt").string() +
                        ": " + std::strerror(ENOENT) + "\n"},
        RefusedCase{
            "Folder",
            [](const auto& f) {
                // On Linux a folder can be opened for reading and fails only when it is read, so
                // the error of the read has to be reported as well as that of the opening.
                return std::vector<std::string>{"print", "0", "0", "--text-file", f.string()};
            },
            std::string("Cannot read FOLDER: ") + std::strerror(EISDIR) + "\n"},
        RefusedCase{"TextAndFileBoth",
                    [](const auto& f) {
                        // t.txt is never created. The message about the two sources shows that the
                        // arguments are judged before the file is touched, or it would be "Cannot
                        // read".
                        return std::vector<std::string>{
                            "print", "0", "0", "x", "--text-file", (f / "t.txt").string()};
                    },
                    "TEXT excludes --text-file\n" + kMore},
        RefusedCase{"NeitherTextNorFile",
                    [](const auto&) {
                        return std::vector<std::string>{"print", "0", "0"};
                    },
                    "TEXT is required\n" + kMore}),
    zembrit::test::CaseName{});

} // namespace
} // namespace zembrit::cli
