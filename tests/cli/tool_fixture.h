// A fixture for running zembrit-cli in-process against the emulated unit:
// a pause recorder (no run sleeps; a test may act at each pause), and a fresh
// folder for files.
#pragma once

#include "platform/pause.h"
#include "tests/cli/cli_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace zembrit::test {

class ToolTest : public ::testing::Test {
protected:
    // Runs zembrit-cli --port emulated with `args`; `setUp` sees the unit
    // before the command, which stays in `unit` afterwards.
    CliOutcome Run(std::vector<std::string> args,
                   std::function<void(emulator::RemoteUnit&)> setUp = {}) {
        args.insert(args.begin(), {"--port", "emulated"});
        cli::CliHooks hooks;
        hooks.pause = [this](std::uint32_t ms) {
            pauses.push_back(ms);
            if (onPause) {
                onPause(ms);
            }
        };
        auto outcome = RunTool(
            std::move(args),
            [&](emulator::RemoteUnit& u) {
                current = &u;
                if (setUp) {
                    setUp(u);
                }
            },
            std::move(hooks));
        current = nullptr;
        unit = outcome.unit;
        return outcome;
    }

    std::filesystem::path Folder() {
        if (folder_.empty()) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            folder_ =
                std::filesystem::temp_directory_path() /
                ("zembrit-tool-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
            std::filesystem::remove_all(folder_);
            std::filesystem::create_directories(folder_);
        }
        return folder_;
    }
    void TearDown() override {
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_);
        }
    }

    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteFile(const std::filesystem::path& path, const std::string& contents) {
        std::ofstream(path, std::ios::binary) << contents;
    }

    // The unit's memory from `address` on, wrapping at 64 KiB.
    std::vector<std::uint8_t> Memory(std::uint32_t address, std::size_t length) const {
        std::vector<std::uint8_t> bytes(length);
        for (std::size_t i = 0; i < length; ++i) {
            bytes[i] = unit->Memory()[(address + i) % emulator::RemoteUnit::MemorySize];
        }
        return bytes;
    }

    std::shared_ptr<emulator::RemoteUnit> unit;
    // The unit while a run is under way (for the pause hook).
    emulator::RemoteUnit* current = nullptr;
    std::vector<std::uint32_t> pauses;
    // Called at each pause, after it is recorded.
    std::function<void(std::uint32_t)> onPause;

private:
    std::filesystem::path folder_;
};

} // namespace zembrit::test
