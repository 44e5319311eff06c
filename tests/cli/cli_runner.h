// Runs zembrit-cli in-process, through RunCli, and keeps what it printed, its
// exit status and the emulated unit it ran against: as a plain function, and
// as the fixture of the tool's tests (a pause recorder, so no run sleeps, and
// a fresh folder for files).
#pragma once

#include "cli/run_cli.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zembrit::test {

// The port kinds that a message about a wrong one lists on this system.
#ifdef _WIN32
inline const std::string kPortKinds = "(emulated, direct, devport, inpout or bridge)";
#else
inline const std::string kPortKinds = "(emulated, direct, devport or bridge)";
#endif

struct CliOutcome {
    int status = 0;
    std::string out;
    std::string err;
    // The emulated unit of the run, or null when no port was opened.
    std::shared_ptr<emulator::RemoteUnit> unit;
};

// Runs zembrit-cli with `args` (without the program name). `setUp` sees the
// emulated unit before the command runs; `hooks` are handed on (their
// openPort empty: installed for the run, nothing dropped; their pause empty:
// pauses that do not sleep).
CliOutcome RunTool(std::vector<std::string> args,
                   std::function<void(emulator::RemoteUnit&)> setUp = {}, cli::CliHooks hooks = {});

// RunTool with "--port emulated" before `args`.
CliOutcome RunEmulated(std::vector<std::string> args,
                       std::function<void(emulator::RemoteUnit&)> setUp = {},
                       cli::CliHooks hooks = {});

class ToolTest : public ::testing::Test {
protected:
    // Runs zembrit-cli --port emulated with `args`; `setUp` sees the unit
    // before the command, which stays in `unit` afterwards.
    CliOutcome Run(std::vector<std::string> args,
                   std::function<void(emulator::RemoteUnit&)> setUp = {});
    // Runs zembrit-cli with the whole command line `args`, port included,
    // through `openPort` and `opener` below; `unit` as for Run.
    CliOutcome RunAsGiven(std::vector<std::string> args,
                          std::function<void(emulator::RemoteUnit&)> setUp = {});

    // A fresh empty folder for files, removed after the test.
    std::filesystem::path Folder();
    // The names in Folder().
    std::vector<std::string> FolderContents();

    // The unit's memory from `address` on, wrapping at 64 KiB.
    std::vector<std::uint8_t> Memory(std::uint32_t address, std::size_t length) const;

    // The emulated unit: during a run (also for device openers) and after it.
    std::shared_ptr<emulator::RemoteUnit> unit;
    // The unit while a run is under way (for the pause hook).
    emulator::RemoteUnit* current = nullptr;
    // Every pause of the runs, in milliseconds.
    std::vector<std::uint32_t> pauses;
    // Called at each pause, after it is recorded.
    std::function<void(std::uint32_t)> onPause;
    // The start-up's port opening; empty: the port is installed for the run.
    decltype(cli::CliHooks::openPort) openPort;
    // The opener of the port-access device; empty: the system's.
    platform::DeviceOpener opener;

private:
    std::optional<TempFolder> folder_;
};

} // namespace zembrit::test
