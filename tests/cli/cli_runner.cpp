/*
 * Builds an argument vector, runs the tool in-process through RunCli and gathers the exit status,
 * both output streams and the emulated unit into a CliOutcome. Every path ends in RunTool:
 * RunEmulated and ToolTest::Run put the emulated port in front of the arguments, and RunAsGiven
 * adds the fixture's hooks. The set-up callback fills the fixture's unit and current once the
 * emulated unit exists; after the run unit takes the outcome's owning pointer and current goes
 * back to null.
 */
#include "tests/cli/cli_runner.h"

#include "platform/exception.h"
#include "platform/machine.h"
#include "tests/support/read_file.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace zembrit::test {

CliOutcome RunTool(std::vector<std::string> args, std::function<void(emulator::RemoteUnit&)> setUp,
                   cli::CliHooks hooks) {
    args.insert(args.begin(), "zembrit-cli");
    // These pointers borrow from the strings in args, so the program name has to go in before the
    // loop and args must stay unchanged until RunCli returns.
    std::vector<const char*> argv;
    for (const auto& a : args) {
        argv.push_back(a.c_str());
    }
    std::ostringstream out, err;
    CliOutcome outcome;
    // Calling an empty std::function throws, so a default is put in before the wrapper below
    // captures it.
    if (!hooks.pause) {
        hooks.pause = [](std::uint32_t) {};
    }
    // The tool hands its machine to each command and installs none for the
    // process: every exchange of every run checks that none is chosen.
    hooks.pause = [pause = std::move(hooks.pause)](std::uint32_t ms) {
        EXPECT_THROW(platform::ChosenMachine(), Exception)
            << "the tool installed its machine for the process";
        pause(ms);
    };
    hooks.onEmulatedUnit = [&](const std::shared_ptr<emulator::RemoteUnit>& unit) {
        outcome.unit = unit;
        if (setUp) {
            setUp(*unit);
        }
    };
    outcome.status = cli::RunCli(static_cast<int>(argv.size()), argv.data(), out, err, hooks);
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

CliOutcome RunEmulated(std::vector<std::string> args,
                       std::function<void(emulator::RemoteUnit&)> setUp, cli::CliHooks hooks) {
    args.insert(args.begin(), {"--port", "emulated"});
    return RunTool(std::move(args), std::move(setUp), std::move(hooks));
}

CliOutcome ToolTest::Run(std::vector<std::string> args,
                         std::function<void(emulator::RemoteUnit&)> setUp) {
    args.insert(args.begin(), {"--port", "emulated"});
    return RunAsGiven(std::move(args), std::move(setUp));
}

CliOutcome ToolTest::RunAsGiven(std::vector<std::string> args,
                                std::function<void(emulator::RemoteUnit&)> setUp) {
    // Drops the unit of an earlier run, so a run without an emulated unit does not show a stale
    // one to its hooks.
    unit = nullptr;
    cli::CliHooks hooks;
    hooks.openPort = openPort;
    hooks.opener = opener;
    hooks.pause = [this](std::uint32_t ms) {
        pauses.push_back(ms);
        if (onPause) {
            onPause(ms);
        }
    };
    auto outcome = RunTool(
        std::move(args),
        [&](emulator::RemoteUnit& u) {
            // Both pointers only borrow u here: unit is built with an empty owner, so it neither
            // keeps the object alive nor deletes it.
            current = &u;
            // Seen during the run (by device openers, for one); owned from
            // the outcome afterwards.
            unit =
                std::shared_ptr<emulator::RemoteUnit>(std::shared_ptr<emulator::RemoteUnit>{}, &u);
            if (setUp) {
                setUp(u);
            }
        },
        std::move(hooks));
    current = nullptr;
    unit = outcome.unit;
    return outcome;
}

std::filesystem::path ToolTest::Folder() {
    if (!folder_) {
        folder_.emplace();
    }
    return folder_->Path();
}

std::vector<std::string> ToolTest::FolderContents() {
    return FolderNames(Folder());
}

std::vector<std::uint8_t> ToolTest::Memory(std::uint32_t address, std::size_t length) const {
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
        // Each index wraps by itself: with 64 KiB, address 0xFFFE and length 4 read 0xFFFE,
        // 0xFFFF, 0 and 1.
        bytes[i] = unit->Memory()[(address + i) % emulator::RemoteUnit::MemorySize];
    }
    return bytes;
}

} // namespace zembrit::test
