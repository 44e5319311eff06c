// The port link against a scripted port that records every access.
#include "remote/errors.h"
#include "remote/talk64.h"
#include "tests/support/case_table.h"
#include "tests/support/scripted_port.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace zembrit {
namespace {

using zembrit::test::PrintTo;

using test::R;
using test::ScriptedPort;
using test::ScriptedPortFixture;
using test::W;

constexpr std::uint16_t kData = 0x378, kStatus = 0x379, kControl = 0x37A;

// --- The waits ---------------------------------------------------------------

struct WaitCase {
    const char* name;
    bool waitForSet;
    std::uint8_t mask;
    std::uint8_t portValue;
    std::int32_t limit;
    bool raises;
    std::size_t reads;
};

class WaitTest : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitTest, ReadsAsOftenAsTheLimitAllows) {
    const auto& c = GetParam();
    ScriptedPortFixture fixture([&](std::uint16_t, const ScriptedPort&) { return c.portValue; });
    TTalk64 link;
    auto wait = [&] {
        if (c.waitForSet) {
            link.WaitForSet(kStatus, c.mask, c.limit);
        } else {
            link.WaitForClear(kStatus, c.mask, c.limit);
        }
    };
    if (c.raises) {
        try {
            wait();
            FAIL() << "no exception";
        } catch (const EPortTimeout& e) {
            EXPECT_STREQ(e.what(), "Error waiting for port response");
        }
    } else {
        EXPECT_NO_THROW(wait());
    }
    EXPECT_EQ(fixture.port().ReadsOf(kStatus), c.reads);
    EXPECT_EQ(fixture.port().Log().size(), c.reads) << "a wait only reads its port";
}

INSTANTIATE_TEST_SUITE_P(
    Waits, WaitTest,
    ::testing::Values(WaitCase{"SetAlreadyHolds", true, 0x80, 0x80, 5, false, 1},
                      WaitCase{"SetAlreadyHoldsLimitZero", true, 0x80, 0xFF, 0, false, 1},
                      WaitCase{"SetAnyBitOfMask", true, 0x0A, 0x08, 3, false, 1},
                      WaitCase{"SetNeverHolds", true, 0x80, 0x7F, 3, true, 3},
                      WaitCase{"ClearAlreadyHolds", false, 0x08, 0xF7, 3, false, 1},
                      WaitCase{"ClearNeverHolds", false, 0x08, 0x08, 3, true, 3},
                      WaitCase{"ClearNeedsEveryBit", false, 0x0A, 0x02, 3, true, 3},
                      WaitCase{"ClearEmptyMask", false, 0x00, 0xFF, 3, false, 1},
                      WaitCase{"SetNegativeLimit", true, 0x80, 0x80, -1, true, 0},
                      WaitCase{"ClearNegativeLimit", false, 0x80, 0x00, -5, true, 0},
                      WaitCase{"SetDefaultLimit", true, 0x80, 0x00, PortWaitLimit, true,
                               static_cast<std::size_t>(PortWaitLimit)}),
    zembrit::test::CaseName{});

TEST(WaitTest, LimitZeroWaitsUntilTheConditionHolds) {
    // The bit comes after 1000 reads; a limit of 0 never gives up.
    ScriptedPortFixture fixture([](std::uint16_t, const ScriptedPort& port) {
        return static_cast<std::uint8_t>(port.Log().size() >= 1000 ? 0x80 : 0x00);
    });
    TTalk64 link;
    link.WaitForSet(kStatus, 0x80, 0);
    EXPECT_EQ(fixture.port().ReadsOf(kStatus), 1001u);
}

// --- Create, ClearData, the base ---------------------------------------------

TEST(TalkTest, CreateTouchesNoPortAndTakesTheBaseOfItsPort) {
    ScriptedPortFixture chosen;
    {
        TTalk64 link;
        EXPECT_EQ(link.PortBase, DefaultPortBase);
    }
    EXPECT_TRUE(chosen.port().Log().empty());
    ScriptedPort moved({}, 0xD010);
    TTalk64 link(moved);
    EXPECT_EQ(link.PortBase, 0xD010);
    link.ClearData();
    EXPECT_EQ(moved.Log(), (std::vector{W(0xD010, 0x00)}));
}

// --- Synchronize -------------------------------------------------------------

// A remote that acknowledges the synchronising bytes at once: control bit 3
// reads as the inverse of the nINIT bit last written.
std::uint8_t SyncingRemote(std::uint16_t address, const ScriptedPort& port) {
    if (address != kControl) {
        return 0;
    }
    const std::uint8_t control = port.LastWritten(kControl, 0x04);
    return static_cast<std::uint8_t>((control & 0x05) | ((control & 0x04) ? 0 : 0x08));
}

TEST(SynchronizeTest, ClearsThenSendsAAAnd55EachAcknowledgedBySelectIn) {
    ScriptedPortFixture fixture(SyncingRemote);
    TTalk64 link;
    link.Synchronize();
    const std::vector expected{
        W(kData, 0x00),    W(kControl, 0x04), R(kControl, 0x04), // idle, SELECTIN low
        W(kData, 0xAA),    W(kControl, 0x00), R(kControl, 0x08), // AA announced, acknowledged
        W(kControl, 0x04), R(kControl, 0x04),                    // back to idle
        W(kData, 0x55),    W(kControl, 0x00), R(kControl, 0x08), // 55 announced, acknowledged
        W(kControl, 0x04), R(kControl, 0x04),                    // back to idle
    };
    EXPECT_EQ(fixture.port().Log(), expected);
}

TEST(SynchronizeTest, SilentRemoteRaisesAtTheFirstAcknowledgementLeavingAAAndControlZero) {
    ScriptedPortFixture fixture([](std::uint16_t, const ScriptedPort& port) {
        return static_cast<std::uint8_t>(port.LastWritten(kControl) & 0x05); // bit 3 never set
    });
    TTalk64 link;
    EXPECT_THROW(link.Synchronize(), EPortTimeout);
    EXPECT_EQ(fixture.port().LastWritten(kData), 0xAA);
    EXPECT_EQ(fixture.port().LastWritten(kControl), 0x00);
    EXPECT_EQ(fixture.port().ReadsOf(kControl), 1u + PortWaitLimit);
}

// --- SendBytes -------------------------------------------------------------

// A remote whose acknowledge (control bit 1) follows the strobe at once.
std::uint8_t FollowingRemote(std::uint16_t address, const ScriptedPort& port,
                             std::uint8_t initialControl) {
    if (address != kControl) {
        return 0;
    }
    const std::uint8_t control = port.LastWritten(kControl, initialControl);
    return static_cast<std::uint8_t>((control & 0x05) | ((control & 0x01) ? 0x02 : 0));
}

struct SendCase {
    const char* name;
    std::uint8_t initialControl;
    std::vector<test::Access> log; // the strobe read-back, then per byte: wait, data, strobe
};

class SendBytesTest : public ::testing::TestWithParam<SendCase> {};

TEST_P(SendBytesTest, AlternatesPhasesFromTheStrobeReadBack) {
    const auto& c = GetParam();
    ScriptedPortFixture fixture([&](std::uint16_t a, const ScriptedPort& p) {
        return FollowingRemote(a, p, c.initialControl);
    });
    TTalk64 link(fixture.port());
    const std::array<std::uint8_t, 3> bytes{0x11, 0xFF, 0x00};
    link.SendBytes(bytes, 3);
    EXPECT_EQ(fixture.port().Log(), c.log);
}

// AUTOFEED (control bit 1) follows STROBE (bit 0): a byte waits for it to
// match the strobe level it last wrote, then toggles the strobe.
INSTANTIATE_TEST_SUITE_P(
    Phases, SendBytesTest,
    ::testing::Values(SendCase{"StrobeLow",
                               0x04,
                               {R(kControl, 0x04),                                      //
                                R(kControl, 0x04), W(kData, 0x11), W(kControl, 0x05),   //
                                R(kControl, 0x07), W(kData, 0xFF), W(kControl, 0x04),   //
                                R(kControl, 0x04), W(kData, 0x00), W(kControl, 0x05)}}, //
                      SendCase{"StrobeHigh",
                               0x05,
                               {R(kControl, 0x07),                                    //
                                R(kControl, 0x07), W(kData, 0x11), W(kControl, 0x04), //
                                R(kControl, 0x04), W(kData, 0xFF), W(kControl, 0x05), //
                                R(kControl, 0x07), W(kData, 0x00), W(kControl, 0x04)}}),
    zembrit::test::CaseName{});

TEST(SendBytesTest, CountZeroOrLessReadsControlOnceAndWritesNothing) {
    for (std::int32_t count : {0, -1, -100}) {
        ScriptedPortFixture fixture;
        TTalk64 link;
        const std::array<std::uint8_t, 2> bytes{1, 2};
        link.SendBytes(bytes, count);
        EXPECT_EQ(fixture.port().Log(), (std::vector{R(kControl, 0)})) << count;
    }
}

TEST(SendBytesTest, TimeoutKeepsTheLastByteAndItsStrobe) {
    // The acknowledge never leaves 0: the first byte goes, the second waits.
    ScriptedPortFixture fixture([](std::uint16_t a, const ScriptedPort& p) {
        return static_cast<std::uint8_t>(a == kControl ? (p.LastWritten(kControl, 0x04) & 0x05)
                                                       : 0);
    });
    TTalk64 link;
    const std::array<std::uint8_t, 2> bytes{0x47, 0x44};
    EXPECT_THROW(link.SendBytes(bytes, 2), EPortTimeout);
    EXPECT_EQ(fixture.port().LastWritten(kData), 0x47);
    EXPECT_EQ(fixture.port().LastWritten(kControl), 0x05);
}

TEST(SendBytesTest, CountBeyondTheBufferIsRefusedBeforeAnyAccess) {
    ScriptedPortFixture fixture;
    TTalk64 link;
    const std::array<std::uint8_t, 4> bytes{};
    EXPECT_THROW(link.SendBytes(std::span(bytes), 5), ERangeError);
    std::array<std::uint8_t, 4> dest{};
    EXPECT_THROW(link.ReceiveBytes(dest, 5), ERangeError);
    EXPECT_TRUE(fixture.port().Log().empty());
}

// --- ReceiveBytes ------------------------------------------------------------

// A remote that sends `nibbles` (status values, low then high for each byte)
// by following D7: BUSY set with a low nibble while D7 is 1, BUSY clear with a
// high nibble while D7 is 0. Each nibble is shown from the read that ends the
// wait on, so the fresh read after the wait sees it too.
struct NibbleRemote {
    std::vector<std::uint8_t> statuses;
    std::uint8_t operator()(std::uint16_t address, const ScriptedPort& port) const {
        if (address != kStatus) {
            return 0;
        }
        std::size_t d7Writes = 0; // number of data writes so far, after the opening 0x80
        for (const auto& a : port.Log()) {
            d7Writes += a.kind == test::Access::Write && a.address == kData;
        }
        const std::size_t index = d7Writes == 0 ? 0 : d7Writes - 1;
        return index < statuses.size() ? statuses[index] : 0x00;
    }
};

TEST(ReceiveBytesTest, AssemblesBytesFromTwoNibbles) {
    // 0xFF from 0xF8/0x78, 0x81 from 0x88/0x40, 0x00 from 0x87/0x07.
    ScriptedPortFixture fixture(NibbleRemote{{0xF8, 0x78, 0x88, 0x40, 0x87, 0x07}});
    TTalk64 link;
    std::array<std::uint8_t, 4> dest{0xEE, 0xEE, 0xEE, 0xEE};
    link.ReceiveBytes(dest, 3);
    EXPECT_EQ(dest, (std::array<std::uint8_t, 4>{0xFF, 0x81, 0x00, 0xEE}));

    // Per byte: wait read, nibble read, D7 low, wait read, nibble read, D7 high.
    const std::vector expected{W(kData, 0x80),   R(kStatus, 0xF8), R(kStatus, 0xF8), W(kData, 0x00),
                               R(kStatus, 0x78), R(kStatus, 0x78), W(kData, 0x80)};
    EXPECT_EQ(std::vector(fixture.port().Log().begin(), fixture.port().Log().begin() + 7),
              expected);
    EXPECT_EQ(fixture.port().Log().size(), 1u + 3 * 6);
    EXPECT_EQ(fixture.port().LastWritten(kData), 0x80);
}

TEST(ReceiveBytesTest, NibbleComesFromAFreshReadAfterTheWait) {
    // The read that ends the wait shows 0x80 (nibble 0); the next read shows
    // 0xF8 (nibble F). The byte must take the second.
    ScriptedPortFixture fixture([](std::uint16_t a, const ScriptedPort& p) -> std::uint8_t {
        if (a != kStatus) {
            return 0;
        }
        const auto reads = p.ReadsOf(kStatus);
        static const std::uint8_t script[] = {0x80, 0xF8, 0x00, 0x78};
        return reads < 4 ? script[reads] : 0;
    });
    TTalk64 link;
    std::array<std::uint8_t, 1> dest{};
    link.ReceiveBytes(dest, 1);
    EXPECT_EQ(dest[0], 0xFF);
}

TEST(ReceiveBytesTest, CountZeroWritesD7AndReadsNothing) {
    ScriptedPortFixture fixture;
    TTalk64 link;
    std::array<std::uint8_t, 1> dest{0x33};
    link.ReceiveBytes(dest, 0);
    link.ReceiveBytes(dest, -4);
    EXPECT_EQ(fixture.port().Log(), (std::vector{W(kData, 0x80), W(kData, 0x80)}));
    EXPECT_EQ(dest[0], 0x33);
}

TEST(ReceiveBytesTest, TimeoutsLeaveD7AsTheirStepWroteIt) {
    { // BUSY never rises: data holds 0x80.
        ScriptedPortFixture fixture;
        TTalk64 link;
        std::array<std::uint8_t, 2> dest{7, 7};
        EXPECT_THROW(link.ReceiveBytes(dest, 2), EPortTimeout);
        EXPECT_EQ(fixture.port().LastWritten(kData), 0x80);
        EXPECT_EQ(dest, (std::array<std::uint8_t, 2>{7, 7}));
    }
    { // BUSY never falls again: data holds 0x00.
        ScriptedPortFixture fixture([](std::uint16_t, const ScriptedPort&) { return 0xC0; });
        TTalk64 link;
        std::array<std::uint8_t, 2> dest{7, 7};
        EXPECT_THROW(link.ReceiveBytes(dest, 2), EPortTimeout);
        EXPECT_EQ(fixture.port().LastWritten(kData), 0x00);
        EXPECT_EQ(dest, (std::array<std::uint8_t, 2>{7, 7}));
    }
}

} // namespace
} // namespace zembrit
