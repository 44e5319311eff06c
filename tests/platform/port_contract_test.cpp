// The contract of a Port, run against every implementation: the emulated
// remote unit, the /dev/port backend (against a stand-in file), the direct
// backend (where this process may use the ports; it is skipped otherwise),
// the InpOut backend (on Windows, against the stand-in DLL the tests put
// beside this program; refused and skipped elsewhere), the bridge (on a
// scripted board over an emulated unit, and on the board's firmware under
// its simulator where that is built), the scripted port of
// the tests and the recording decorator, and each of them again wrapped in
// the trace.
//
// A port reports the base it was made for, serves the three registers from
// that base on, and a write reaches whatever lies behind it; an address
// outside the three registers is refused, by every port with the same error;
// a link made on the port takes its base.
#include "emulator/emulated_port.h"
#include "platform/backends/devport_port.h"
#include "platform/backends/direct_port.h"
#include "platform/backends/inpout_port.h"
#include "platform/bridge/bridge_port.h"
#include "platform/ports/port_failure_text.h"
#include "platform/ports/trace_port.h"
#include "remote/talk64.h"
#include "tests/support/scripted_bridge.h"
#ifdef ZEMBRIT_CONTRACT_BRIDGE_SIM
#include "tests/bridge/sim_process.h"
#endif
#include "tests/support/scripted_port.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace zembrit {
namespace {

// Each implementation: Make(base) makes a port; LastWritten(address) tells
// what a write to `address` left behind the port, where that can be seen.

struct Emulated {
    bool skip = false;
    std::shared_ptr<emulator::RemoteUnit> unit = std::make_shared<emulator::RemoteUnit>();
    std::unique_ptr<platform::Port> Make(std::uint16_t base) {
        return std::make_unique<emulator::EmulatedPort>(unit, base);
    }
    std::optional<std::uint8_t> LastWritten(std::uint16_t address, std::uint16_t base) {
        return address == base ? std::optional(unit->DataRegister()) : std::nullopt;
    }
};

// A file of its own for each test (each runs in a process of its own).
std::filesystem::path StandInPath() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        std::string("zembrit-port-contract-") + info->test_suite_name() + "-" + info->name();
    std::replace(name.begin(), name.end(), '/', '-');
    return std::filesystem::path(::testing::TempDir()) / name;
}

// /dev/port stood in for by a file: one byte at the offset of each port.
struct DevPortStandIn {
    bool skip = false;
    std::filesystem::path path = StandInPath();
    ~DevPortStandIn() { std::filesystem::remove(path); }
    std::unique_ptr<platform::Port> Make(std::uint16_t base) {
        std::filesystem::remove(path);
        std::ofstream(path, std::ios::binary) << std::string(base + platform::kPortRegisters, '\0');
        auto port = std::make_unique<platform::DevPortPort>(base, path.string());
#ifdef __linux__
        EXPECT_TRUE(port->Usable()) << port->Error();
#else
        skip = true; // no /dev/port backend here
#endif
        return port;
    }
    std::optional<std::uint8_t> LastWritten(std::uint16_t address, std::uint16_t) {
        std::ifstream in(path, std::ios::binary);
        in.seekg(address);
        return static_cast<std::uint8_t>(in.get());
    }
};

// The processor's port instructions: only where this process was given the
// ports (on Windows the driver decides at each access: tests/windows), and
// nothing behind the port can be seen.
struct Direct {
    bool skip = false;
    std::unique_ptr<platform::Port> Make(std::uint16_t base) {
        auto port = std::make_unique<platform::DirectPort>(base);
#ifdef _WIN32
        skip = true;
#else
        skip = !port->Usable();
#endif
        return port;
    }
    std::optional<std::uint8_t> LastWritten(std::uint16_t, std::uint16_t) {
        return std::nullopt;
    }
};

// InpOut's DLL, stood in for by one that serves an emulated unit at the
// base its environment variable names; the data register reads back what
// was written to it, as on a real port.
struct InpOut {
    bool skip = false;
    platform::Port* port = nullptr;
    std::unique_ptr<platform::Port> Make(std::uint16_t base) {
#ifdef _WIN32
        SetEnvironmentVariableA("ZEMBRIT_INPOUT_STAND_IN_BASE", std::to_string(base).c_str());
#endif
        auto made = std::make_unique<platform::InpOutPort>(base);
        if (platform::kInpOutOnThisSystem) {
            EXPECT_TRUE(made->Usable()) << made->Error();
        }
        skip = !made->Usable();
        port = made.get();
        return made;
    }
    std::optional<std::uint8_t> LastWritten(std::uint16_t address, std::uint16_t base) {
        return address == base ? std::optional(port->Read(base)) : std::nullopt;
    }
};

// A bridge whose board runs the link on an emulated unit at its pins; its
// base is the one the port was made for.
struct Bridge {
    bool skip = false;
    std::shared_ptr<emulator::RemoteUnit> unit = std::make_shared<emulator::RemoteUnit>();
    std::unique_ptr<platform::Port> Make(std::uint16_t base) {
        return std::make_unique<platform::BridgePort>(
            std::make_unique<test::ScriptedLine>(test::EmulatedBoard(unit)), base,
            test::ShortTimings());
    }
    std::optional<std::uint8_t> LastWritten(std::uint16_t address, std::uint16_t base) {
        return address == base ? std::optional(unit->DataRegister()) : std::nullopt;
    }
};

// The bridge's real firmware under its simulator (zembrit-bridge-sim), over
// the pty it offers: where both are built; skipped elsewhere. Nothing behind
// it can be seen from here.
struct FirmwareBridge {
    bool skip = true;
#ifdef ZEMBRIT_CONTRACT_BRIDGE_SIM
    std::unique_ptr<bridge_test::SimProcess> sim;
    std::unique_ptr<platform::Port> Make(std::uint16_t base) {
        sim = std::make_unique<bridge_test::SimProcess>(
            ZEMBRIT_CONTRACT_BRIDGE_SIM,
            std::vector<std::string>{"--firmware", ZEMBRIT_CONTRACT_BRIDGE_FIRMWARE});
        skip = false;
        return platform::OpenBridgePort(sim->Pty(), base);
    }
#else
    std::unique_ptr<platform::Port> Make(std::uint16_t base) {
        return std::make_unique<test::ScriptedPort>(test::ScriptedPort::Reader{}, base);
    }
#endif
    std::optional<std::uint8_t> LastWritten(std::uint16_t, std::uint16_t) {
        return std::nullopt;
    }
};

struct Scripted {
    bool skip = false;
    test::ScriptedPort* port = nullptr;
    std::unique_ptr<platform::Port> Make(std::uint16_t base) {
        auto made = std::make_unique<test::ScriptedPort>(test::ScriptedPort::Reader{}, base);
        port = made.get();
        return made;
    }
    std::optional<std::uint8_t> LastWritten(std::uint16_t address, std::uint16_t) {
        return port->LastWritten(address);
    }
};

// The recorder wrapped around an emulated unit: what it passes on reaches
// the unit.
struct Recording {
    bool skip = false;
    Emulated inner;
    std::unique_ptr<platform::Port> Make(std::uint16_t base) {
        return std::make_unique<test::RecordingPort>(inner.Make(base));
    }
    std::optional<std::uint8_t> LastWritten(std::uint16_t address, std::uint16_t base) {
        return inner.LastWritten(address, base);
    }
};

// `Inner` wrapped in the trace: what the trace passes on reaches what lies
// behind `Inner`'s port.
template <typename Inner> struct Traced {
    bool skip = false;
    Inner inner;
    std::filesystem::path path = StandInPath().concat(".trace");
    ~Traced() { std::filesystem::remove(path); }
    std::unique_ptr<platform::Port> Make(std::uint16_t base) {
        auto port = inner.Make(base);
        skip = inner.skip;
        return std::make_unique<platform::TracePort>(
            std::move(port), platform::TracePort::OpenFile(path.string()), path.string());
    }
    std::optional<std::uint8_t> LastWritten(std::uint16_t address, std::uint16_t base) {
        return inner.LastWritten(address, base);
    }
};

template <typename Implementation> class PortContract : public ::testing::Test {
protected:
    std::unique_ptr<platform::Port> Make(std::uint16_t base) {
        auto port = implementation.Make(base);
        skipped = implementation.skip;
        return port;
    }
    Implementation implementation;
    bool skipped = false;
};

using Implementations =
    ::testing::Types<Emulated, DevPortStandIn, Direct, InpOut, Bridge, FirmwareBridge, Scripted,
                     Recording, Traced<Emulated>, Traced<DevPortStandIn>, Traced<Direct>,
                     Traced<InpOut>, Traced<Bridge>, Traced<FirmwareBridge>, Traced<Scripted>>;
TYPED_TEST_SUITE(PortContract, Implementations);

constexpr std::uint16_t kBases[] = {platform::kDefaultPortBase, 0xD010};

TYPED_TEST(PortContract, ReportsTheBaseItWasMadeFor) {
    for (const std::uint16_t base : kBases) {
        const auto port = this->Make(base);
        EXPECT_EQ(port->Base(), base); // also where the port may not be used
    }
}

TYPED_TEST(PortContract, ServesItsThreeRegistersAndPassesWritesOn) {
    for (const std::uint16_t base : kBases) {
        SCOPED_TRACE(base);
        const auto port = this->Make(base);
        if (this->skipped) {
            GTEST_SKIP() << "this process may not use these ports";
        }
        for (unsigned offset = 0; offset < platform::kPortRegisters; ++offset) {
            EXPECT_NO_THROW((void)port->Read(static_cast<std::uint16_t>(base + offset)));
        }
        for (const std::uint8_t value : {std::uint8_t{0x5A}, std::uint8_t{0x00}}) {
            EXPECT_NO_THROW(port->Write(base, value));
            const auto behind = this->implementation.LastWritten(base, base);
            if (behind) {
                EXPECT_EQ(*behind, value);
            }
        }
    }
}

// Raises what `access` raises as the message of an EPortAccess, or says that
// it raised nothing or something else.
template <typename Access> std::string Refusal(Access access) {
    try {
        access();
    } catch (const EPortAccess& e) {
        return e.Message();
    } catch (...) {
        return "another exception";
    }
    return "no refusal";
}

TYPED_TEST(PortContract, RefusesAnAddressOutsideItsThreeRegisters) {
    for (const std::uint16_t base : kBases) {
        SCOPED_TRACE(base);
        const auto port = this->Make(base);
        if (this->skipped) {
            GTEST_SKIP() << "this process may not use these ports";
        }
        const std::uint16_t below = base - 1, above = base + platform::kPortRegisters;
        for (const std::uint16_t address :
             {below, above, std::uint16_t{0}, std::uint16_t{0xFFFF}}) {
            SCOPED_TRACE(address);
            const auto expected = platform::OutsideRangeText(address, base);
            EXPECT_EQ(Refusal([&] { (void)port->Read(address); }), expected);
            EXPECT_EQ(Refusal([&] { port->Write(address, 0x5A); }), expected);
        }
        // The refusals leave the port as it was.
        EXPECT_NO_THROW(port->Write(base, 0x21));
        const auto behind = this->implementation.LastWritten(base, base);
        if (behind) {
            EXPECT_EQ(*behind, 0x21);
        }
    }
}

TYPED_TEST(PortContract, ALinkMadeOnThePortTakesItsBase) {
    const auto port = this->Make(0xD010);
    if (this->skipped) {
        GTEST_SKIP() << "this process may not use the ports";
    }
    port->Write(0xD010, 0x33);
    TTalk64 link(*port);
    EXPECT_EQ(link.PortBase, 0xD010);
    link.ClearData();
    const auto behind = this->implementation.LastWritten(0xD010, 0xD010);
    if (behind) {
        EXPECT_EQ(*behind, 0x00) << "the link's write went to the port's data register";
    }
}

} // namespace
} // namespace zembrit
