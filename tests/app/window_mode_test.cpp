// The window's start-up and --mode: the mode is set when the machine is
// opened, before the first exchange, and the old ECR value is back when the
// window's run ends, whether it returns or an exception ends it; a port
// without a place for an ECR ends the start-up with the port-access status.
#include "app/exit_status.h"
#include "app/window_startup.h"
#include "platform/exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zembrit::app {
namespace {

PortOptions EmulatedIn(ModeChoice mode, std::uint16_t base = platform::kDefaultPortBase) {
    PortOptions options;
    options.kind = PortKind::Emulated;
    options.base = base;
    options.mode = mode;
    return options;
}

TEST(WindowMode, IsSetAtStartUpAndPutBackWhenTheRunEndsEitherWay) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "an exception ends the run" : "the run returns");
        std::shared_ptr<emulator::RemoteUnit> unit;
        std::string shown;
        const int status = RunWindowStartup(
            [&] {
                WindowMachine machine(EmulatedIn(ModeChoice::Ps2));
                unit = machine.Unit();
                EXPECT_EQ(unit->Mode(), platform::PortMode::Ps2) << "before the first exchange";
                if (fails) {
                    throw Exception("the window failed");
                }
                return kExitSuccess;
            },
            [&](const std::string& line) { shown = line; });
        EXPECT_EQ(status, fails ? kExitExchangeFailed : kExitSuccess) << shown;
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->EcrWrites(), (std::vector<std::uint8_t>{0x34, 0x15}));
        EXPECT_EQ(unit->Mode(), platform::PortMode::Spp);
    }
}

TEST(WindowMode, ABaseWithoutAPlaceForAnEcrEndsTheStartUp) {
    std::string shown;
    const int status = RunWindowStartup(
        [] {
            WindowMachine machine(EmulatedIn(ModeChoice::Spp, 0xD010));
            return kExitSuccess;
        },
        [&](const std::string& line) { shown = line; });
    EXPECT_EQ(status, kExitPortAccess);
    EXPECT_EQ(shown.rfind("zembrit: --mode spp cannot be set: the port has no ECR (the base "
                          "0xD010 is no on-board port's",
                          0),
              0u)
        << shown;
}

} // namespace
} // namespace zembrit::app
