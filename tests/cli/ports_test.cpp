// The ports command: its table from a stand-in /proc (Linux) or stand-in
// ports (Windows) and stand-in probes, and its routing through the tool,
// which opens no port.
#include "cli/ports.h"
#include "cli/run_cli.h"
#include "platform/discovery/parallel_ports.h"
#include "platform/exception.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace zembrit::cli {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
class PortsTable : public ::testing::Test {
protected:
    // `baseAddr` is written as it stands: two decimal numbers, a tab between them and a line feed
    // at the end, the second being 0 for a port with no second range.
    void AddPort(const std::string& name, const std::string& baseAddr) {
        fs::create_directories(proc_ / "sys/dev/parport" / name);
        std::ofstream(proc_ / "sys/dev/parport" / name / "base-addr") << baseAddr;
    }
    // Must stay declared before `proc_`, which is initialised from its path.
    test::TempFolder folder_;
    const fs::path proc_ = folder_.Path();
};

TEST_F(PortsTable, OneLinePerPortInColumnsWithEachBackendsVerdict) {
    // 888 is 0x378 and 53264 is 0xD010, the bases the table prints in hexadecimal.
    AddPort("parport0", "888\t1912\n");
    AddPort("parport1", "53264\t0\n");
    // Gives the end of parport1, 0xD017. parport0 has no such line, so its end is taken as base +
    // 2, or 0x37A.
    std::ofstream(proc_ / "ioports") << "  d010-d017 : parport1\n";
    std::vector<std::uint16_t> probed;
    PortSources sources;
    sources.proc = proc_;
    // A probe returns an empty string for a usable backend, otherwise the reason it is not. This
    // one is asked once for each base, so its verdict can differ from row to row.
    sources.direct = [&](std::uint16_t base) -> std::string {
        probed.push_back(base);
        return base == 0x378 ? "" : "Operation not permitted";
    };
    // Takes no base: its one verdict stands in each row.
    sources.devport = [] { return std::string("Permission denied"); };
    std::ostringstream out;
    ListPorts(out, sources);
    // A column is as wide as its longest cell plus two spaces: "Operation not permitted" has 23
    // characters, so devport starts 25 after direct.
    EXPECT_EQ(out.str(), "base    end     name      direct                   devport\n"
                         "0x378   0x37A   parport0  usable                   Permission denied\n"
                         "0xD010  0xD017  parport1  Operation not permitted  Permission denied\n");
    EXPECT_EQ(probed, (std::vector<std::uint16_t>{0x378, 0xD010}));
}

// After the table: who holds each port, and the drivers that may take one,
// each said once.
TEST_F(PortsTable, NamesTheHoldersAfterTheTable) {
    AddPort("parport0", "888\t1912\n");
    AddPort("parport1", "53264\t0\n");
    // Only parport1 gets a `devices` folder. parport0 has no `active` file to read, which must
    // count as nobody holding it and not as an error.
    fs::create_directories(proc_ / "sys/dev/parport/parport1/devices");
    std::ofstream(proc_ / "sys/dev/parport/parport1/devices/active") << "ppdev\n";
    std::ofstream(proc_ / "modules") << "lp 20480 0 - Live 0x0\n";
    PortSources sources;
    sources.proc = proc_;
    sources.direct = [](std::uint16_t) { return std::string(); };
    sources.devport = [] { return std::string(); };
    std::ostringstream out;
    ListPorts(out, sources);
    const std::string file = (proc_ / "sys/dev/parport/parport1/devices/active").string();
    const std::string modules = (proc_ / "modules").string();
    // Without an ioports file parport1 ends at 0xD012, again base + 2. The note on the lp driver
    // appears once although two ports are listed, and it comes before the one on the holder.
    EXPECT_EQ(out.str(), "base    end     name      direct  devport\n"
                         "0x378   0x37A   parport0  usable  usable\n"
                         "0xD010  0xD012  parport1  usable  usable\n"
                         "The lp driver is loaded (" +
                             modules +
                             ") and may take the port to print: `sudo modprobe -r lp`, and "
                             "`blacklist lp` in /etc/modprobe.d/ to keep it out\n"
                             "Another program holds parport1 through ppdev (" +
                             file +
                             "): `sudo fuser -v /dev/parport*` names it; end it while you use "
                             "the port\n");
}

// The folder is left empty, so no port can be found. Both probes would report success, which shows
// that the failure comes from the empty list and not from a backend.
TEST_F(PortsTable, NoPortKnownIsTheMissingDeviceFailure) {
    PortSources sources;
    sources.proc = proc_;
    sources.direct = [](std::uint16_t) { return std::string(); };
    sources.devport = [] { return std::string(); };
    std::ostringstream out;
    try {
        ListPorts(out, sources);
        // Reached only if ListPorts returns. An exception of another type is not caught below and
        // fails the test through the framework.
        ADD_FAILURE() << "listed nothing without failing";
    } catch (const EPortAccess& e) {
        EXPECT_NE(e.Message().find("No parallel port is known to the system"), std::string::npos);
        EXPECT_NE(e.Message().find("modprobe parport_pc"), std::string::npos);
    }
    // The failure has to come before the heading is written, so that no half table is left in the
    // output.
    EXPECT_EQ(out.str(), "");
}
#else
// The three backends of Windows, each probed once; the ports as the system
// would list them.
TEST(PortsTable, OneLinePerPortWithTheVerdictsOfDirectGiveioAndInpOut) {
    // Both backends are probed without a base, so one probe has to serve the two rows; the
    // counters catch a probe made once for each port.
    int giveioProbes = 0, inpoutProbes = 0;
    PortSources sources;
    sources.ports = [] {
        return std::vector<platform::ParallelPort>{{0x378, 0x37F, "LPT1"},
                                                   {0xD010, 0xD017, "LPT3"}};
    };
    sources.direct = [](std::uint16_t) { return std::string("needs GIVEIO"); };
    sources.giveio = [&] {
        ++giveioProbes;
        return std::string("The system cannot find the file specified");
    };
    sources.inpout = [&] {
        ++inpoutProbes;
        return std::string();
    };
    std::ostringstream out;
    ListPorts(out, sources);
    EXPECT_EQ(
        out.str(),
        "base    end     name  direct        giveio                                     inpout\n"
        "0x378   0x37F   LPT1  needs GIVEIO  The system cannot find the file specified  usable\n"
        "0xD010  0xD017  LPT3  needs GIVEIO  The system cannot find the file specified  usable\n");
    EXPECT_EQ(giveioProbes, 1);
    EXPECT_EQ(inpoutProbes, 1);
}

TEST(PortsTable, NoPortKnownIsTheMissingDeviceFailure) {
    PortSources sources;
    sources.ports = [] { return std::vector<platform::ParallelPort>{}; };
    std::ostringstream out;
    try {
        ListPorts(out, sources);
        ADD_FAILURE() << "listed nothing without failing";
    } catch (const EPortAccess& e) {
        // rfind with position 0 looks at the start alone, so a result of 0 means that the message
        // begins with this text; what follows is left open.
        EXPECT_EQ(
            e.Message().rfind("No parallel port is known to the system: Windows lists none", 0), 0u)
            << e.Message();
    }
    EXPECT_EQ(out.str(), "");
}
#endif

// The bridges after the parallel ports, or alone: those that answered, with
// their protocol, and those that could not be opened, with the reason.
TEST(BridgeTable, FollowsTheParallelPortsOrStandsAlone) {
    // Each entry is a device, the protocol it answered with (0 for no answer) and the error on
    // opening it. ttyACM0 has neither protocol nor error, so it is left out of the table; ttyUSB1
    // is kept for its error, and ttyUSB2 is told to change its firmware because 9 is not 1.
    const std::vector<platform::BridgeProbe> probes{
        {"/dev/ttyACM0", 0, ""},
        {"/dev/ttyUSB0", 1, ""},
        {"/dev/ttyUSB1", 0, "Cannot open the serial line /dev/ttyUSB1: Permission denied"},
        {"/dev/ttyUSB2", 9, ""},
    };
    const std::string bridges =
        "bridge        firmware\n"
        "/dev/ttyUSB0  Zembrit bridge, protocol 1\n"
        "/dev/ttyUSB1  Cannot open the serial line /dev/ttyUSB1: Permission denied\n"
        "/dev/ttyUSB2  Zembrit bridge, protocol 9 (this program speaks 1: flash its firmware)\n";
    // The second pass has no parallel port at all. The bridges found are then enough for ListPorts
    // to succeed, where an empty list without them throws.
    for (const bool parallel : {true, false}) {
        SCOPED_TRACE(parallel);
        PortSources sources;
        sources.ports = [parallel] {
            return parallel ? std::vector<platform::ParallelPort>{{0x378, 0x37A, "P0"}}
                            : std::vector<platform::ParallelPort>{};
        };
        sources.direct = [](std::uint16_t) { return std::string(); };
        // Sets the probes of both systems, so the same test runs on Linux and on Windows whichever
        // of them the table uses.
        sources.devport = sources.giveio = sources.inpout = [] { return std::string(); };
        sources.bridges = [&probes] { return probes; };
        std::ostringstream out;
        ListPorts(out, sources);
        if (parallel) {
            // An empty line parts the two tables, and + 2 skips its two line feeds. Were it
            // missing, npos + 2 would wrap round to 1 and the comparison would fail on the rest of
            // the first table.
            EXPECT_EQ(out.str().substr(out.str().find("\n\n") + 2), bridges);
        } else {
            EXPECT_EQ(out.str(), bridges);
        }
    }
}

// Through the tool: what this machine lists, and no port opened.
TEST(CliPorts, ListsWhatTheSystemKnowsWithoutOpeningAPort) {
    bool opened = false;
    bool dropped = false;
    std::vector<std::string> args{"zembrit-cli", "ports"};
    // The pointers refer to the strings in `args`, which must not change until RunCli returns.
    // There is no closing null pointer; the count of 2 sets the end.
    std::vector<const char*> argv{args[0].c_str(), args[1].c_str()};
    std::ostringstream out, err;
    CliHooks hooks;
    // Records the call and returns an empty machine, so even a wrong call would not reach this
    // computer's ports.
    hooks.openPort = [&](const app::PortOptions&, platform::PauseHandler, platform::DeviceOpener) {
        opened = true;
        return app::OpenedMachine{};
    };
    hooks.dropPrivileges = [&] { dropped = true; };
    const int status = RunCli(2, argv.data(), out, err, hooks);
    EXPECT_FALSE(opened);
    // The result depends on the computer running the test, so the same listing is asked first and
    // decides which outcome to expect.
    const std::size_t listed = platform::ListParallelPorts().size();
    if (listed == 0) {
        EXPECT_EQ(status, kExitPortAccess);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str().rfind("No parallel port is known to the system", 0), 0u) << err.str();
    } else {
        EXPECT_EQ(status, kExitSuccess) << err.str();
        const std::string table = out.str();
        EXPECT_EQ(table.rfind("base ", 0), 0u);
        // Two ports give 3 lines: the heading and one for each port, with no note or bridge after
        // them.
        EXPECT_EQ(static_cast<std::size_t>(std::count(table.begin(), table.end(), '\n')),
                  listed + 1);
        // Checked in this branch alone, since with no port listed the command fails instead.
        EXPECT_TRUE(dropped) << "privileges dropped once the backends were tried";
    }
}

} // namespace
} // namespace zembrit::cli
