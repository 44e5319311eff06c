// Every command of the tool through a bridge (a scripted board over an
// emulated unit, behind the bridge port and its serial line): each ends with
// the status, the output, the messages, the -v line and the files that it
// gives through a PC port on the same unit, also when the far end fails.
#include "app/exit_status.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/read_file.h"
#include "tests/support/scripted_bridge.h"
#include "tests/support/write_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zembrit {
namespace {

struct CommandCase {
    const char* name;
    std::vector<std::string> args; // after the port options; "OUT" is an output file
    std::function<void(emulator::RemoteUnit&)> setUp;
    bool timed = false; // its output holds times: compared with every digit as '#'
};

// `text` without its last line, which goes to `last`.
std::string WithoutLastLine(const std::string& text, std::string& last) {
    const auto end = text.rfind('\n', text.size() - 2);
    last = text.substr(end + 1);
    return text.substr(0, end + 1);
}

std::string Untimed(std::string text) {
    for (auto& c : text) {
        if (c >= '0' && c <= '9') {
            c = '#';
        }
    }
    return text;
}

class BridgeCommands : public test::ToolTest {
protected:
    // Runs `c` through a bridge when `bridge`, else through the emulated
    // PC port; "OUT" becomes a file of the run's own.
    test::CliOutcome RunCase(const CommandCase& c, bool bridge, const std::string& out) {
        std::vector<std::string> args = c.args;
        for (auto& arg : args) {
            if (arg == "OUT") {
                arg = out;
            } else if (arg == "FILE") {
                arg = (Folder() / "compared.bin").string();
            }
        }
        if (!bridge) {
            return Run(args, c.setUp);
        }
        openPort = [](const app::PortOptions& options, platform::PauseHandler pause,
                      platform::DeviceOpener) -> app::OpenedMachine {
            EXPECT_EQ(options.device, "/dev/ttyTEST0");
            auto unit = std::make_shared<emulator::RemoteUnit>();
            return {std::make_unique<platform::Machine>(
                        test::BridgeOn(std::make_unique<test::ScriptedLine>(
                            test::EmulatedBoard(unit, 8), test::GoodReady(), options.device)),
                        std::move(pause)),
                    unit};
        };
        args.insert(args.begin(), {"--port", "bridge", "--device", "/dev/ttyTEST0"});
        auto outcome = RunAsGiven(args, c.setUp);
        openPort = {};
        return outcome;
    }
};

TEST_F(BridgeCommands, EndAsThroughAPcPort) {
    test::WriteFile(Folder() / "compared.bin", std::string("ZEMX") + std::string(60, 'q'));
    const auto stall = [](std::uint64_t bytes) {
        return [bytes](emulator::RemoteUnit& u) { u.SetStopAfterDataBytes(bytes); };
    };
    const auto silentAfter = [](std::uint64_t answers) {
        return [answers](emulator::RemoteUnit& u) { u.SetSilentAfterAnswers(answers); };
    };
    const CommandCase cases[] = {
        {"print", {"print", "3", "2", "HELLO"}, {}},
        {"print of 32767 characters", {"print", "0", "0", std::string(32767, '#')}, {}},
        {"fill", {"fill", "$41"}, {}},
        {"read at an odd address", {"read", "$0101", "17"}, {}},
        {"read of 0 bytes", {"read", "0", "0"}, {}},
        {"read of 34001 bytes", {"read", "0", "34001", "--output", "OUT"}, {}},
        {"read into a file", {"read", "$C000", "300", "--output", "OUT"}, {}},
        {"compare", {"compare", "0", "FILE"}, {}},

        {"watch", {"watch", "0", "8", "--count", "2", "--interval", "0"}, {}, true},
        {"ping", {"ping"}, {}, true},
        {"a stall mid-block, -v", {"-v", "read", "0", "300", "--output", "OUT"}, stall(130)},
        {"a wrong acknowledgement",
         {"-v", "read", "0", "4"},
         [](emulator::RemoteUnit& u) { u.SetAcknowledgementOverride(0x13); }},
        {"silent at the synchronising, -v", {"-v", "ping"}, silentAfter(1)},
        {"silent in the command frame, -v", {"-v", "print", "0", "0", "x"}, silentAfter(6)},
        {"silent in the text, -v", {"-v", "print", "0", "0", "xyz"}, silentAfter(20)},
        {"silent in watch",
         {"watch", "0", "8", "--count", "2", "--interval", "0"},
         silentAfter(9),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pcOut = (Folder() / "pc.out").string();
        const auto bridgeOut = (Folder() / "bridge.out").string();
        const auto pc = RunCase(c, false, pcOut);
        const auto bridged = RunCase(c, true, bridgeOut);
        EXPECT_EQ(bridged.status, pc.status) << bridged.err;
        if (c.timed) {
            EXPECT_EQ(Untimed(bridged.err), Untimed(pc.err));
            EXPECT_EQ(Untimed(bridged.out), Untimed(pc.out));
        } else {
            EXPECT_EQ(bridged.err, pc.err);
            EXPECT_EQ(bridged.out, pc.out);
        }
        EXPECT_EQ(std::filesystem::exists(bridgeOut), std::filesystem::exists(pcOut));
        EXPECT_EQ(test::ReadFile(bridgeOut), test::ReadFile(pcOut));
        ASSERT_TRUE(pc.unit && bridged.unit);
        for (int row = 0; row < emulator::RemoteUnit::ScreenRows; ++row) {
            EXPECT_EQ(bridged.unit->ScreenRow(row), pc.unit->ScreenRow(row));
        }
        std::filesystem::remove(pcOut);
        std::filesystem::remove(bridgeOut);
    }
}

// lines: the three registers as through a PC port; the bridge has no ECR
// (what lines then says is tested through the start-up, in bridge_line_test).
TEST_F(BridgeCommands, LinesShowsTheRegistersAndNoEcr) {
    const CommandCase lines{"lines", {"lines"}, {}};
    const auto pc = RunCase(lines, false, "");
    const auto bridged = RunCase(lines, true, "");
    ASSERT_EQ(bridged.status, kExitSuccess) << bridged.err;
    std::string pcLast, bridgeLast;
    EXPECT_EQ(WithoutLastLine(bridged.out, bridgeLast), WithoutLastLine(pc.out, pcLast));
    EXPECT_EQ(bridgeLast.rfind("no ECR", 0), 0u) << bridgeLast;
}

} // namespace
} // namespace zembrit
