// The direct port on Windows without the port-access driver: every refused
// port instruction ends in EPortAccess with a clear message (on 64-bit
// Windows: that GIVEIO cannot work there), never in the end of the process.
#include "platform/backends/direct_port.h"
#include "platform/backends/guarded_port_instructions.h"
#include "platform/exception.h"
#include "platform/machine.h"
#include "platform/ports/port_failure_text.h"
#include "remote/remote64.h"
#include "tests/support/case_table.h"

#include <gtest/gtest.h>

#include <intrin.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace zembrit {
namespace {

using zembrit::test::PrintTo;

using platform::DirectPort;

struct AccessCase {
    const char* name;
    std::uint16_t base;
    std::uint16_t offset; // 0 data, 1 status, 2 control
    bool write;
};

// Runs one access of `c` on `port`; returns the EPortAccess it raised, if any.
std::optional<EPortAccess> RefusalOf(DirectPort& port, const AccessCase& c) {
    const auto address = static_cast<std::uint16_t>(c.base + c.offset);
    try {
        if (c.write) {
            port.Write(address, 0x55);
        } else {
            (void)port.Read(address);
        }
    } catch (const EPortAccess& e) {
        return e;
    }
    return std::nullopt;
}

class DirectPortRefusalTest : public ::testing::TestWithParam<AccessCase> {};

TEST_P(DirectPortRefusalTest, EveryAccessRaisesEPortAccessNamingThePorts) {
    const auto& c = GetParam();
    DirectPort port(c.base);
    const std::string ports = platform::PortRangeText(c.base);
    // Again and again: the process goes on after each refusal.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        const auto refusal = RefusalOf(port, c);
        ASSERT_TRUE(refusal.has_value());
        const std::string& message = refusal->Message();
        EXPECT_NE(message.find("No access to the I/O ports " + ports), std::string::npos)
            << message;
        EXPECT_NE(message.find("privileged instruction"), std::string::npos) << message;
        // This test program is a 64-bit one: its Windows has no GIVEIO.
        EXPECT_NE(message.find("; 64-bit Windows has no GIVEIO"), std::string::npos) << message;
        EXPECT_EQ(refusal->Reason(), PortRefusal::NoIoPermissionDriver);
    }
}

INSTANTIATE_TEST_SUITE_P(Accesses, DirectPortRefusalTest,
                         ::testing::Values(AccessCase{"ReadData", 0x378, 0, false},
                                           AccessCase{"ReadStatus", 0x378, 1, false},
                                           AccessCase{"ReadControl", 0x378, 2, false},
                                           AccessCase{"WriteData", 0x378, 0, true},
                                           AccessCase{"WriteControl", 0x378, 2, true},
                                           AccessCase{"ReadStatusOfPcieCard", 0xD010, 1, false},
                                           AccessCase{"WriteDataOfPcieCard", 0xD010, 0, true}),
                         zembrit::test::CaseName{});

TEST(DirectPortRefusalOnThreadsTest, AnotherThreadGetsItsOwnRefusal) {
    DirectPort port(0x378);
    std::optional<EPortAccess> refusal;
    std::thread([&] { refusal = RefusalOf(port, {"ReadStatus", 0x378, 1, false}); }).join();
    ASSERT_TRUE(refusal.has_value());
    EXPECT_NE(refusal->Message().find("privileged instruction"), std::string::npos)
        << refusal->Message();
    // The refusal on the other thread leaves nothing behind on this one.
    const auto here = RefusalOf(port, {"WriteData", 0x378, 0, true});
    ASSERT_TRUE(here.has_value());
    EXPECT_NE(here->Message().find("0x378-0x37A"), std::string::npos);
}

TEST(DirectPortRefusalThroughTheRemoteTest, ResetEndsInEPortAccessNotATimeout) {
    platform::ScopedMachine scope(std::make_unique<DirectPort>(0x378), [](std::uint32_t) {});
    auto remote = TRemote64::Create();
    EXPECT_THROW(remote->Reset(), EPortAccess);
    std::array<std::uint8_t, 16> block{};
    EXPECT_THROW(remote->ReadMemory(block, 0, 16), EPortAccess);
}

TEST(UnguardedPortInstructionTest, StillEndsTheProcess) {
    // The handler is in place once a guarded call has run; it must not hide a
    // privileged instruction outside a guarded call.
    EXPECT_THROW(platform::GuardedOutByte(0x378, 0, 0x378), EPortAccess);
    EXPECT_DEATH(__outbyte(0x378, 0), "");
}

} // namespace
} // namespace zembrit
