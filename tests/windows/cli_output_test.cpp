// zembrit-cli read --output on Windows: a target the writer refuses ends the
// run with the output file status before the emulated unit sees a single
// register access; a leftover of an earlier run does not stop a save.
#include "app/exit_status.h"
#include "cli/run_cli.h"
#include "emulator/remote_unit.h"
#include "tests/support/case_table.h"
#include "tests/support/case_twin.h"
#include "tests/support/output_texts.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace zembrit {
namespace {

using zembrit::test::PrintTo;

namespace fs = std::filesystem;

using test::kOld;

// What one run of the tool leaves behind. The unit stays null if the run never hands one to the
// hook, so tests check it before they dereference it.
struct Outcome {
    int status = 0;
    std::string err;
    std::shared_ptr<emulator::RemoteUnit> unit;
};

// Runs a read of 64 bytes from address 0 on the emulated port, with the result saved to the given
// path. The string target has to outlive RunCli, since argv holds only a pointer into it.
Outcome ReadInto(const fs::path& output) {
    const std::string target = output.string();
    std::vector<const char*> argv{"zembrit-cli", "--port", "emulated", "read",
                                  "0",           "64",     "-o",       target.c_str()};
    cli::CliHooks hooks;
    hooks.pause = [](std::uint32_t) {};
    Outcome outcome;
    // The shared pointer is copied out, so the unit and its access counts can still be examined
    // after RunCli has returned.
    hooks.onEmulatedUnit = [&](const auto& unit) { outcome.unit = unit; };
    std::ostringstream out, err;
    outcome.status = cli::RunCli(static_cast<int>(argv.size()), argv.data(), out, err, hooks);
    outcome.err = err.str();
    return outcome;
}

// GoogleTest builds a new fixture object for each test, so each has its own folder and the reused
// name block.bin cannot clash between them.
class CliOutput : public ::testing::Test {
protected:
    const fs::path& Folder() const { return folder_.Path(); }

private:
    test::TempFolder folder_;
};

// The target comes from a function because the cases are built before any fixture, and so any
// folder, exists. The reason is a std::string because strerror may reuse its buffer at the next
// call.
struct RefusedCase {
    const char* name;
    std::function<fs::path(const fs::path& folder)> make;
    std::string reason;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from CliOutput.
class CliOutputRefused : public CliOutput, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(CliOutputRefused, BeforeAnyPortAccess) {
    const fs::path target = GetParam().make(Folder());
    const auto outcome = ReadInto(target);
    EXPECT_EQ(outcome.status, kExitOutputFile);
    EXPECT_EQ(outcome.err, "Cannot write " + target.string() + ": " + GetParam().reason + "\n");
    ASSERT_NE(outcome.unit, nullptr) << "the port was opened";
    // Both counts are unsigned, so a sum of zero means neither a read nor a write took place.
    EXPECT_EQ(outcome.unit->RegisterReads() + outcome.unit->RegisterWrites(), 0u);
    // Of the three cases only ReadOnlyFile leaves a regular file here; the other targets are a
    // folder and a path that does not exist.
    if (fs::is_regular_file(target)) {
        EXPECT_EQ(test::ReadFile(target), kOld);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, CliOutputRefused,
    ::testing::Values(RefusedCase{"ReadOnlyFile",
                                  [](const fs::path& f) {
                                      // The temporary stream closes at the end of this statement.
                                      // The attribute must come after it, as a read-only file
                                      // could not be opened for writing.
                                      std::ofstream(f / "block.bin", std::ios::binary) << kOld;
                                      SetFileAttributesW((f / "block.bin").wstring().c_str(),
                                                         FILE_ATTRIBUTE_READONLY);
                                      return f / "block.bin";
                                  },
                                  std::strerror(EACCES)},
                      RefusedCase{"Folder",
                                  [](const fs::path& f) {
                                      fs::create_directory(f / "sub");
                                      return f / "sub";
                                  },
                                  std::strerror(EISDIR)},
                      RefusedCase{"MissingFolder",
                                  [](const fs::path& f) { return f / "missing" / "block.bin"; },
                                  std::strerror(ENOENT)}),
    zembrit::test::CaseName{});

TEST_F(CliOutput, ATargetWithACaseTwinIsRefusedBeforeAnyPortAccess) {
    const auto target = Folder() / "block.bin";
    std::ofstream(target, std::ios::binary) << kOld;
    // Without a second file whose name differs only in case there is nothing to refuse, so the
    // test is skipped.
    if (!test::MakeCaseTwin(Folder(), "BLOCK.BIN", "twin")) {
        GTEST_SKIP() << "this folder does not tell names apart by case";
    }
    const auto outcome = ReadInto(target);
    EXPECT_EQ(outcome.status, kExitOutputFile);
    EXPECT_EQ(outcome.err, "Cannot write " + target.string() +
                               ": BLOCK.BIN beside it differs from it only in case\n");
    ASSERT_NE(outcome.unit, nullptr) << "the port was opened";
    EXPECT_EQ(outcome.unit->RegisterReads() + outcome.unit->RegisterWrites(), 0u);
    EXPECT_EQ(test::ReadFile(target), kOld);
}

TEST_F(CliOutput, ALeftoverOfAnEarlierRunDoesNotStopASave) {
    const auto target = Folder() / "block.bin";
    // Read-only, as one that could not be overwritten.
    const auto leftover = target.string() + ".ztmp";
    std::ofstream(leftover, std::ios::binary) << "left by an earlier run";
    SetFileAttributesA(leftover.c_str(), FILE_ATTRIBUTE_READONLY);
    // The first run saves to a new name, the second over the file the first one made.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const auto outcome = ReadInto(target);
        EXPECT_EQ(outcome.status, kExitSuccess) << outcome.err;
        ASSERT_NE(outcome.unit, nullptr);
        const auto& memory = outcome.unit->Memory();
        // Bytes 0 to 63 of this run's own unit are what the arguments "0" and "64" ask for.
        EXPECT_EQ(test::ReadFile(target), std::string(memory.begin(), memory.begin() + 64));
        EXPECT_EQ(test::ReadFile(leftover), "left by an earlier run") << "not the writer's to take";
    }
}

} // namespace
} // namespace zembrit
