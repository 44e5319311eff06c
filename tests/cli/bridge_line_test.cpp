// The built zembrit-cli through a real serial line: a pty whose far end is a
// bridge. Each case runs against the stand-in board of the tests
// (zembrit-test-bridge-peer, the link on an emulated unit) and, when it is
// built, against the real firmware under its simulator
// (zembrit-bridge-sim); the same command with --port emulated gives what
// each must give. Also: the refusals at opening, a restart mid-read and a
// bridge that goes away mid-command.
#include "app/exit_status.h"
#include "platform/bridge/bridge_probe.h"
#include "tests/support/read_file.h"
#include "tests/support/spawn_program.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace zembrit {
namespace {

namespace fs = std::filesystem;

using ToolRun = test::ProgramRun;

ToolRun Tool(std::vector<std::string> args) {
    args.insert(args.begin(), ZEMBRIT_CLI_PROGRAM);
    return test::RunProgram(args);
}

// The bridge reads its standard input until the test closes it.
test::SpawnOptions WithInputPipe() {
    test::SpawnOptions options;
    options.inputPipe = true;
    return options;
}

// A bridge on a pty: the stand-in or the simulated firmware, started with
// `options`, until the object goes (its standard input closed).
class Bridge {
public:
    Bridge(std::vector<std::string> command)
        : child_(test::SpawnProgram(command, WithInputPipe())) {
        std::string line;
        char c = 0;
        while (::read(child_.out, &c, 1) == 1 && c != '\n') {
            line += c;
        }
        if (line.rfind("pty ", 0) != 0) {
            ADD_FAILURE() << "no pty from " << command.front() << ": " << line;
            return;
        }
        device_ = line.substr(4);
    }
    ~Bridge() {
        if (child_.pid <= 0) {
            return; // never started
        }
        ::close(child_.in);
        int status = 0;
        ::waitpid(child_.pid, &status, 0);
        ::close(child_.out);
        ::close(child_.err);
    }
    const std::string& Device() const { return device_; }
    void Kill() {
        if (child_.pid > 0) {
            ::kill(child_.pid, SIGKILL);
        }
    }

private:
    test::Spawned child_;
    std::string device_;
};

// The far ends a case runs against.
struct FarEnd {
    const char* name;
    std::vector<std::string> command; // empty: not built here
};

std::vector<FarEnd> FarEnds() {
    std::vector<FarEnd> ends{{"stand-in", {ZEMBRIT_BRIDGE_PEER}}};
#ifdef ZEMBRIT_BRIDGE_SIM
    ends.push_back({"firmware", {ZEMBRIT_BRIDGE_SIM, "--firmware", ZEMBRIT_BRIDGE_FIRMWARE_ELF}});
#else
    ends.push_back({"firmware", {}});
#endif
    return ends;
}

struct LineCase {
    const char* name;
    std::vector<std::string> args;    // after the port options; "OUT": a file of the run's own
    std::vector<std::string> faults;  // the far end's options (the emulated unit's faults)
    std::vector<std::string> unitSet; // none: the emulated run has no way to set faults
};

TEST(BridgeLine, CommandsEndAsThroughAPcPort) {
    const LineCase cases[] = {
        {"read", {"read", "$0101", "33"}, {}, {}},
        {"read of 0 bytes", {"read", "0", "0"}, {}, {}},
        {"read of 34001 bytes", {"read", "0", "34001", "--output", "OUT"}, {}, {}},
        {"print then lines", {"print", "1", "1", std::string(300, 'z')}, {}, {}},
        {"fill", {"fill", "65"}, {}, {}},
        {"lines", {"lines"}, {}, {}},
    };
    // What lines says of the ECR, its last line, is the bridge's own.
    const auto ecrLine = [](const LineCase& c, std::string& out) {
        if (c.args.front() != std::string("lines")) {
            return std::string();
        }
        const auto end = out.rfind('\n', out.size() - 2);
        const std::string last = out.substr(end + 1);
        out.erase(end + 1);
        return last;
    };
    const test::TempFolder folder;
    for (const auto& end : FarEnds()) {
        SCOPED_TRACE(end.name);
        if (end.command.empty()) {
            std::cout << "[ SKIPPED  ] against the firmware: zembrit-bridge-sim is not built "
                         "(it needs simavr and avr-gcc)\n";
            continue;
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            auto command = end.command;
            command.insert(command.end(), c.faults.begin(), c.faults.end());
            Bridge bridge(command);
            auto args = c.args;
            for (auto& arg : args) {
                arg = arg == "OUT" ? (folder / "bridge.out").string() : arg;
            }
            args.insert(args.begin(), {"--port", "bridge", "--device", bridge.Device()});
            ToolRun bridged = Tool(args);
            args = c.args;
            for (auto& arg : args) {
                arg = arg == "OUT" ? (folder / "pc.out").string() : arg;
            }
            args.insert(args.begin(), {"--port", "emulated"});
            ToolRun pc = Tool(args);
            ecrLine(c, pc.out);
            if (c.args.front() == std::string("lines")) {
                EXPECT_EQ(ecrLine(c, bridged.out),
                          "no ECR: a Zembrit bridge drives the lines itself\n");
            }
            EXPECT_EQ(bridged.ExitStatus(), pc.ExitStatus()) << bridged.err;
            EXPECT_EQ(bridged.out, pc.out);
            EXPECT_EQ(bridged.err, pc.err);
            EXPECT_TRUE(test::ReadFile(folder / "bridge.out") == test::ReadFile(folder / "pc.out"))
                << "the files differ";
            fs::remove(folder / "bridge.out");
            fs::remove(folder / "pc.out");
        }
    }
}

TEST(BridgeLine, FarEndFaultsEndAsOnAPcPort) {
    struct FaultCase {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> faults;
        int status;
        std::vector<std::string> err; // its lines' beginnings
    };
    const FaultCase cases[] = {
        {"a stall mid-block, -v",
         {"-v", "read", "0", "300"},
         {"--stop-after-data-bytes", "130"},
         kExitExchangeFailed,
         {"Error waiting for port response",
          "while waiting at data byte 131 of 300: status 0x379 bit 7 still 0 after 800000 "
          "reads (last 0x",
          "likely causes, most likely first: 1. the remote unit not answering"}},
        {"a wrong acknowledgement",
         {"read", "0", "4"},
         {"--ack", "0x13"},
         kExitExchangeFailed,
         {"(19) Error waiting for port response"}},
        {"silent from the start, -v",
         {"-v", "ping"},
         {"--silent-after-answers", "0"},
         kExitExchangeFailed,
         {"Error waiting for port response",
          "while waiting at synchronising: control 0x37A bit 3 still 0 after 800000 reads",
          "likely causes, most likely first: 1. the remote unit not answering"}},
    };
    for (const auto& end : FarEnds()) {
        SCOPED_TRACE(end.name);
        if (end.command.empty()) {
            std::cout << "[ SKIPPED  ] against the firmware: zembrit-bridge-sim is not built\n";
            continue;
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            auto command = end.command;
            command.insert(command.end(), c.faults.begin(), c.faults.end());
            Bridge bridge(command);
            auto args = c.args;
            args.insert(args.begin(), {"--port", "bridge", "--device", bridge.Device()});
            const ToolRun run = Tool(args);
            EXPECT_EQ(run.ExitStatus(), c.status) << run.err;
            std::size_t at = 0;
            for (const auto& line : c.err) {
                EXPECT_EQ(run.err.compare(at, line.size(), line), 0) << run.err;
                at = run.err.find('\n', at) + 1;
            }
            EXPECT_EQ(at, run.err.size()) << run.err;
        }
    }
}

TEST(BridgeLine, TheBridgesOwnFaultsEndWithStatus3AndNoFile) {
    struct OwnCase {
        const char* name;
        std::vector<std::string> faults;   // the far end's options
        std::vector<std::string> firmware; // in place of the command, for the firmware
        std::string message; // the beginning of the one line on standard error; DEVICE
    };
    const OwnCase cases[] = {
        {"silent", {"--silent-board"}, {}, "DEVICE does not answer as a Zembrit bridge"},
        {"garbage", {"--garbage-board"}, {}, "DEVICE answers, but not as a Zembrit bridge"},
        {"another version",
         {"--version", "99"},
#ifdef ZEMBRIT_BRIDGE_SIM
         {ZEMBRIT_BRIDGE_SIM, "--firmware", ZEMBRIT_BRIDGE_OTHER_VERSION_FIRMWARE},
#else
         {},
#endif
         "The bridge on DEVICE speaks protocol version 99, this program version 1: flash"},
        {"a restart mid-read",
         {"--reset-after-serial-bytes", "50"},
         {},
         "The bridge on DEVICE restarted: check its USB cable"},
        {"a damaged frame mid-read",
         {"--corrupt-output-byte", "120"},
         {},
         "The bridge on DEVICE sent a damaged frame (its checksum is wrong)"},
        {"silent mid-read",
         {"--drop-output-after-bytes", "120"},
         {},
         "The bridge on DEVICE stopped answering (not a word in 3.5 s)"},
    };
    const test::TempFolder folder;
    const auto out = (folder / "block.bin").string();
    for (const auto& end : FarEnds()) {
        SCOPED_TRACE(end.name);
        if (end.command.empty()) {
            std::cout << "[ SKIPPED  ] against the firmware: zembrit-bridge-sim is not built\n";
            continue;
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            auto command = end.command;
            if (std::string(end.name) == "firmware" && !c.firmware.empty()) {
                command = c.firmware;
            } else {
                command.insert(command.end(), c.faults.begin(), c.faults.end());
            }
            Bridge bridge(command);
            const ToolRun run = Tool({"--port", "bridge", "--device", bridge.Device(), "read", "0",
                                      "300", "--output", out});
            EXPECT_EQ(run.ExitStatus(), kExitPortAccess) << run.err;
            std::string message = c.message;
            message.replace(message.find("DEVICE"), 6, bridge.Device());
            EXPECT_EQ(run.err.rfind(message, 0), 0u) << run.err;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
            EXPECT_FALSE(fs::exists(out)) << "nothing written for a failed read";
        }
    }
}

// A bridge has no ECR: --mode is refused there before any transfer, as on
// a port without one, and `keep` changes nothing.
TEST(BridgeLine, ModeIsRefusedOnABridge) {
    Bridge bridge({ZEMBRIT_BRIDGE_PEER});
    for (const char* mode : {"spp", "ps2"}) {
        const ToolRun run =
            Tool({"--port", "bridge", "--device", bridge.Device(), "--mode", mode, "ping"});
        EXPECT_EQ(run.ExitStatus(), kExitPortAccess) << mode << ": " << run.err;
        EXPECT_EQ(run.out, "") << mode;
        EXPECT_NE(run.err.find(std::string("--mode ") + mode +
                               " cannot be set: the port has no ECR (a Zembrit bridge drives the "
                               "lines itself)"),
                  std::string::npos)
            << run.err;
    }
    const ToolRun kept =
        Tool({"--port", "bridge", "--device", bridge.Device(), "--mode", "keep", "ping"});
    EXPECT_EQ(kept.ExitStatus(), kExitSuccess) << kept.err;
}

TEST(BridgeLine, ProbingFindsTheBridgesAtOnce) {
    Bridge good({ZEMBRIT_BRIDGE_PEER});
    Bridge garbage({ZEMBRIT_BRIDGE_PEER, "--garbage-board"});
    Bridge newer({ZEMBRIT_BRIDGE_PEER, "--version", "2"});
    Bridge other({ZEMBRIT_BRIDGE_PEER, "--name", "SOMETHING ELSE"});
    const auto probes = platform::ProbeBridges(
        {good.Device(), garbage.Device(), newer.Device(), other.Device(), "/dev/zembrit-none"});
    ASSERT_EQ(probes.size(), 5u);
    EXPECT_EQ(probes[0].version, 1);
    EXPECT_EQ(probes[1].version, 0);
    EXPECT_EQ(probes[2].version, 2);
    EXPECT_EQ(probes[3].version, 0);
    EXPECT_EQ(probes[4].version, 0);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(probes[i].refusal, "") << probes[i].device;
    }
    EXPECT_EQ(probes[4].refusal.rfind("Cannot open the serial line /dev/zembrit-none: ", 0), 0u);
}

TEST(BridgeLine, ABridgeThatGoesAwayMidCommandEndsIt) {
    Bridge bridge({ZEMBRIT_BRIDGE_PEER});
    std::thread unplug([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        bridge.Kill();
    });
    const ToolRun run = Tool({"--port", "bridge", "--device", bridge.Device(), "watch", "0", "16",
                              "--interval", "0", "--stop-on-error"});
    unplug.join();
    EXPECT_EQ(run.ExitStatus(), kExitPortAccess) << run.err;
    EXPECT_NE(run.err.find("The serial line " + bridge.Device() + " failed"), std::string::npos)
        << run.err;
}

} // namespace
} // namespace zembrit
