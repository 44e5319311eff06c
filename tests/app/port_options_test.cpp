// The start-up choice of the port: parsing, the options on a command line,
// and installing the chosen backend and base.
#include "app/number_rule.h"
#include "app/port_options.h"
#include "platform/backends/devport_port.h"
#include "platform/backends/direct_port.h"
#include "platform/backends/inpout_port.h"
#include "remote/remote64.h"
#include "tests/support/chosen_port.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zembrit::app {
namespace {

// Follows the choice of a port from typed text to an installed machine: the rules for kind and
// base, the same rules behind a CLI11 command line, the check that the options fit together, and
// the opening of a backend. The type of the exception tells the stages apart: EConvertError for
// text that is no number, EOptionError for a choice that is not allowed, EPortAccess for a device
// that fails to open. Registers are read and written only on the emulated unit, so the tests need
// no hardware.
TEST(PortKind, NamesAndParsesEachKind) {
    for (PortKind kind : {PortKind::Emulated, PortKind::Direct, PortKind::DevPort}) {
        EXPECT_EQ(ParsePortKind(PortKindName(kind)), kind);
    }
    // Only the name is checked here, because whether "inpout" can be parsed depends on the system;
    // the InpOut test below covers that.
    EXPECT_EQ(PortKindName(PortKind::InpOut), "inpout");
    // Kinds must match exactly: a capital letter, a missing letter or a trailing blank is enough
    // for a refusal.
    for (const char* text : {"", "Direct", "emulate", "direct ", "ppdev"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ParsePortKind(text), EOptionError);
    }
}

struct BaseCase {
    const char* text;
    // Empty when the text must be refused; `notANumber` then selects which exception is expected.
    std::optional<std::uint16_t> base;
    bool notANumber = false;
};

// InpOut exists only on Windows: elsewhere the option says so, as a bad
// command line, before any port is opened.
TEST(PortKind, InpOutOnlyWhereTheSystemHasIt) {
    if (platform::kInpOutOnThisSystem) {
        EXPECT_EQ(ParsePortKind("inpout"), PortKind::InpOut);
        return;
    }
    try {
        ParsePortKind("inpout");
        ADD_FAILURE() << "taken";
    } catch (const EOptionError& e) {
        // The whole message is compared, so a change to the list of kinds it prints has to be made
        // here too.
        EXPECT_EQ(e.Message(), "'inpout' is a port kind of Windows only (the InpOut32/InpOutx64 "
                               "DLLs); here: emulated, direct, devport or bridge");
    }
}

TEST(PortBase, TakesNumbersWhereThreeRegistersFit) {
    // The highest base is 65533 (0xFFFD), because 65533 + 2 = 65535 is the last port. 0x10378 must
    // be refused and not cut to 16 bits, which would turn it into 0x378. "$FFFFFFFF" is a valid
    // number, read as -1, so it fails as a base and not as a text.
    const BaseCase cases[] = {
        {"888", 888},      {"0x378", 0x378},   {"$378", 0x378}, {"0xD010", 0xD010}, {"0", 0},
        {"65533", 0xFFFD}, {"0xFFFE", {}},     {"65535", {}},   {"0x10378", {}},    {"-1", {}},
        {"$FFFFFFFF", {}}, {"base", {}, true}, // the number rule itself: number_rule_test
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.base) {
            EXPECT_EQ(ParsePortBase(c.text), *c.base);
        } else if (c.notANumber) {
            EXPECT_THROW(ParsePortBase(c.text), EConvertError);
        } else {
            try {
                ParsePortBase(c.text);
                ADD_FAILURE() << "taken";
            } catch (const EOptionError& e) {
                // The message must quote the text as typed, not the number read from it.
                EXPECT_NE(e.Message().find(c.text), std::string::npos) << e.Message();
            }
        }
    }
}

// Parses `args` (after the program name) with the shared options.
PortOptions Parse(std::vector<std::string> args) {
    CLI::App app;
    PortOptions options;
    AddPortOptions(app, options);
    // CLI11 takes the first entry of argv as the program's name, so without this the first real
    // argument would be lost.
    args.insert(args.begin(), "program");
    std::vector<const char*> argv;
    // The pointers are collected only after the insert above, which may move the strings and leave
    // earlier pointers dangling. `args` must then stay unchanged until parse returns.
    for (const auto& a : args) {
        argv.push_back(a.c_str());
    }
    app.parse(static_cast<int>(argv.size()), argv.data());
    return options;
}

TEST(PortCommandLine, DefaultsToTheHardwareAtTheDefaultBase) {
    const auto options = Parse({});
    EXPECT_EQ(options.kind, PortKind::Direct);
    EXPECT_EQ(options.base, DefaultPortBase);
}

TEST(PortCommandLine, TakesKindAndBase) {
    const auto options = Parse({"--port", "emulated", "--base", "0xD010"});
    EXPECT_EQ(options.kind, PortKind::Emulated);
    EXPECT_EQ(options.base, 0xD010);
    // The form with "=" must work as well as separate arguments, and "$278" is hexadecimal, giving
    // 0x278 and not 278.
    EXPECT_EQ(Parse({"--port=devport", "--base=$278"}).kind, PortKind::DevPort);
    EXPECT_EQ(Parse({"--port=devport", "--base=$278"}).base, 0x278);
}

TEST(PortCommandLine, RaisesTheRuleErrorsOutOfParse) {
    try {
        // The exception must pass through CLI11's parse with its own type and message, not turned
        // into one of the library's parse errors.
        Parse({"--base", "0x37G"});
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'0x37G' is not a valid integer value");
    }
    // 0x10000 is a good number but too large for a base, hence EOptionError here and EConvertError
    // above.
    EXPECT_THROW(Parse({"--base", "0x10000"}), EOptionError);
    EXPECT_THROW(Parse({"--port", "parport0"}), EOptionError);
}

// The bridge needs its device, and the device goes with the bridge only;
// both are refused as a bad command line, before anything is opened.
TEST(PortCommandLine, TheBridgeAndItsDeviceGoTogether) {
    const auto options = Parse({"--port", "bridge", "--device", "/dev/ttyUSB3"});
    EXPECT_EQ(options.kind, PortKind::Bridge);
    EXPECT_EQ(options.device, "/dev/ttyUSB3");
    // Parse only fills in the options; whether kind and device belong together is decided in this
    // separate call.
    EXPECT_NO_THROW(CheckPortOptions(options));
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case refused[] = {
        {{"--port", "bridge"}, "--port bridge needs --device, the bridge's serial device ("},
        {{"--device", "/dev/ttyUSB3"}, "--device names the serial device of a bridge"},
        {{"--port", "emulated", "--device", "COM3"},
         "--device names the serial device of a bridge"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.message);
        try {
            CheckPortOptions(Parse(c.args));
            ADD_FAILURE() << "taken";
        } catch (const EOptionError& e) {
            // Only the beginning is compared, since the first message goes on after its bracket.
            EXPECT_EQ(e.Message().rfind(c.message, 0), 0u) << e.Message();
        }
        // OpenPort is called without CheckPortOptions before it and must still refuse the pair
        // itself. An EPortAccess here would mean that it had gone on to open something.
        EXPECT_THROW(OpenPort(Parse(c.args)), EOptionError);
    }
}

TEST(OpenPort, ABridgeThatCannotBeOpenedIsRefusedWithItsDevice) {
    PortOptions options;
    options.kind = PortKind::Bridge;
    // The kind and device fit together, so the options pass the check and the failure comes from
    // the open itself. The system's reason follows the colon and is left unchecked.
    options.device = "/nonexistent/zembrit-bridge";
    try {
        OpenPort(options);
        ADD_FAILURE() << "opened";
    } catch (const EPortAccess& e) {
        EXPECT_EQ(e.Message().rfind("Cannot open the serial line /nonexistent/zembrit-bridge: ", 0),
                  0u)
            << e.Message();
    }
}

TEST(OpenPort, MakesTheBackendOfEachKind) {
    // Only the emulated kind returns a unit; the others leave it null. Writing through the port
    // and finding the byte in the unit's data register shows that the two are connected.
    auto emulated = OpenPort({PortKind::Emulated, 0x278});
    ASSERT_NE(emulated.unit, nullptr);
    emulated.port->Write(0x278, 0x5A);
    EXPECT_EQ(emulated.unit->DataRegister(), 0x5A) << "the unit sits at the chosen base";

    // Making a hardware backend does not raise even where access is refused, so the type can be
    // checked without privileges.
    auto direct = OpenPort({PortKind::Direct, 0x378});
    EXPECT_EQ(direct.unit, nullptr);
    EXPECT_NE(dynamic_cast<platform::DirectPort*>(direct.port.get()), nullptr);

    auto devport = OpenPort({PortKind::DevPort, 0x378});
    EXPECT_EQ(devport.unit, nullptr);
    EXPECT_NE(dynamic_cast<platform::DevPortPort*>(devport.port.get()), nullptr);

    // InpOut can be made on any system here, because the limit to Windows lies in ParsePortKind,
    // which this call bypasses.
    auto inpout = OpenPort({PortKind::InpOut, 0xD010});
    EXPECT_EQ(inpout.unit, nullptr);
    EXPECT_NE(dynamic_cast<platform::InpOutPort*>(inpout.port.get()), nullptr);
    EXPECT_EQ(inpout.port->Base(), 0xD010);
}

TEST(ScopedChosenPort, InstallsTheUnitAtItsBaseWithThePauseAndOpenerForItsLifetime) {
    // Both lists are declared outside the inner block because the callbacks hold references to
    // them and must not outlive them.
    std::vector<std::uint32_t> pauses;
    std::vector<std::string> opened;
    {
        test::ScopedChosenPort port(
            {PortKind::Emulated, 0xD010}, [&](std::uint32_t ms) { pauses.push_back(ms); },
            [&](const platform::DeviceOpenRequest& request) { opened.push_back(request.path); });
        ASSERT_NE(port.Unit(), nullptr);
        EXPECT_EQ(port.Machine().GetPort().Base(), 0xD010);
        EXPECT_EQ(&platform::ChosenMachine(), &port.Machine());

        // A read through a fresh remote object reaches the installed unit.
        std::array<std::uint8_t, 7> block{};
        // No port is passed to Create, so the base seen in the link can only come from the
        // installed machine.
        auto remote = TRemote64::Create();
        EXPECT_EQ(remote->Link->PortBase, 0xD010);
        remote->Reset();
        remote->ReadMemory(block, 0, block.size());
        EXPECT_EQ(std::string(block.begin(), block.end()), "ZEMBRIT");
        // Reset and the seven-byte read together must ask for exactly one pause. The callback
        // records it without waiting, so the test is not slowed down.
        EXPECT_EQ(pauses, std::vector<std::uint32_t>{ReadAckPauseMs}) << "the machine's pause";
        remote->EnableNTPortAccess();
        // Counts the requests only; the path asked for is not checked.
        EXPECT_EQ(opened.size(), 1u) << "the machine's opener";
    }
    EXPECT_THROW(platform::ChosenMachine(), Exception) << "the previous (no) machine is back";
}

} // namespace
} // namespace zembrit::app
