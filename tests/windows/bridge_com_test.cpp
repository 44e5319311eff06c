// zembrit-cli on Windows with --port bridge: the comm API on a COM port.
// Under Wine the port is a pty whose far end is a bridge (the firmware under
// its simulator, or the tests' stand-in board): scripts/test-windows.sh maps it
// to COMn in the prefix and names it in ZEMBRIT_TEST_BRIDGE_COM. Without it
// only the refusal of a missing port runs.
#include "app/exit_status.h"
#include "cli/run_cli.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

namespace zembrit {
namespace {

struct Outcome {
    int status;
    std::string out, err;
};

Outcome Tool(std::vector<std::string> args) {
    args.insert(args.begin(), "zembrit-cli");
    std::vector<const char*> argv;
    for (const auto& arg : args) {
        argv.push_back(arg.c_str());
    }
    std::ostringstream out, err;
    cli::CliHooks hooks;
    hooks.pause = [](std::uint32_t) {};
    const int status = cli::RunCli(static_cast<int>(argv.size()), argv.data(), out, err, hooks);
    return {status, out.str(), err.str()};
}

// The COM port of the stand-in bridge, or "" when the run has none.
std::string BridgeCom() {
    char name[32] = {};
    const DWORD n = GetEnvironmentVariableA("ZEMBRIT_TEST_BRIDGE_COM", name, sizeof name);
    return n > 0 && n < sizeof name ? std::string(name, n) : std::string();
}

TEST(BridgeCom, AMissingPortIsRefusedWithThePortAccessStatus) {
    const auto run = Tool({"--port", "bridge", "--device", "COM77", "read", "0", "16"});
    EXPECT_EQ(run.status, kExitPortAccess);
    EXPECT_EQ(run.err.rfind("Cannot open the serial line COM77: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("zembrit-cli ports lists the bridges"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

TEST(BridgeCom, CommandsGoThroughTheBridgeOnItsComPort) {
    const std::string com = BridgeCom();
    if (com.empty()) {
        GTEST_SKIP() << "no bridge on a COM port in this run (ZEMBRIT_TEST_BRIDGE_COM)";
    }
    struct Case {
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {{"read", "$C000", "40"}},
        {{"read", "1", "0"}},
        {{"-v", "read", "$0FFF", "300"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        auto bridged = c.args;
        bridged.insert(bridged.begin(), {"--port", "bridge", "--device", com});
        auto emulated = c.args;
        emulated.insert(emulated.begin(), {"--port", "emulated"});
        const auto through = Tool(bridged);
        const auto pc = Tool(emulated);
        EXPECT_EQ(through.status, pc.status) << through.err;
        EXPECT_EQ(through.out, pc.out);
        EXPECT_EQ(through.err, pc.err);
    }
    // The bridge's unit keeps its lines from one test to the next: lines
    // shows them, whatever they are.
    const auto lines = Tool({"--port", "bridge", "--device", com, "lines"});
    EXPECT_EQ(lines.status, kExitSuccess) << lines.err;
    EXPECT_EQ(lines.out.rfind("data     0x378  0x", 0), 0u) << lines.out;
    // A print, then the screen read back through the bridge.
    ASSERT_EQ(Tool({"--port", "bridge", "--device", com, "print", "0", "0", "VIA COM"}).status,
              kExitSuccess);
    const auto screen = Tool({"--port", "bridge", "--device", com, "read", "$0100", "7"});
    EXPECT_NE(screen.out.find("VIA COM"), std::string::npos) << screen.out;
}

} // namespace
} // namespace zembrit
