// The firmware image on the simulated board, spoken to over its serial line:
// opening, single register accesses, and the frames it refuses.
#include "tests/bridge/board_fixture.h"

extern "C" {
#include "firmware/bridge_protocol.h"
}

#include "emulator/remote_unit.h"

#include <gtest/gtest.h>

#include <string>

namespace zembrit::bridge_test {
namespace {

std::string ReadyName(const Frame& ready) {
    return std::string(ready.payload.begin() + 1, ready.payload.end());
}

TEST(BridgeFirmware, AnnouncesItselfAtStartAndOnHello) {
    Board board;
    ASSERT_EQ(board.firstReady().type, BRIDGE_READY);
    EXPECT_EQ(board.firstReady().payload.at(0), BRIDGE_PROTOCOL_VERSION);
    EXPECT_EQ(ReadyName(board.firstReady()), BRIDGE_NAME);
    const Frame again = board.client().Hello();
    EXPECT_EQ(again.type, BRIDGE_READY);
    EXPECT_EQ(again.payload, board.firstReady().payload);
}

TEST(BridgeFirmware, AnImageBuiltForAnotherVersionSaysSo) {
    Board board({}, OtherVersionImage());
    ASSERT_EQ(board.firstReady().type, BRIDGE_READY);
    EXPECT_NE(board.firstReady().payload.at(0), BRIDGE_PROTOCOL_VERSION);
    EXPECT_EQ(ReadyName(board.firstReady()), BRIDGE_NAME);
}

// At power-up the board's registers read as a PC's port does against the
// same far end, and each register written reads back through the pins.
TEST(BridgeFirmware, RegistersReadAndWriteThroughThePins) {
    Board board;
    auto& client = board.client();
    emulator::RemoteUnit reference;
    EXPECT_EQ(client.ReadRegister(1).payload.at(0), reference.ReadRegister(1));
    EXPECT_EQ(client.ReadRegister(2).payload.at(0), reference.ReadRegister(2));

    struct Case {
        std::uint8_t reg, value, readBack;
    };
    // Control bits 1 and 3 pulled low by the board read as set: open-collector
    // lines read at the pins, with the inversions.
    for (const Case c : {Case{0, 0xA5, 0xA5}, Case{0, 0x5A, 0x5A}, Case{2, 0x0B, 0x0B},
                         Case{2, 0x00, 0x00}, Case{2, 0x04, 0x04}}) {
        SCOPED_TRACE("register " + std::to_string(c.reg) + " value " + std::to_string(c.value));
        const Frame written = client.WriteRegister(c.reg, c.value);
        EXPECT_EQ(written.type, BRIDGE_DONE);
        EXPECT_TRUE(written.payload.empty());
        const Frame read = client.ReadRegister(c.reg);
        ASSERT_EQ(read.type, BRIDGE_VALUE);
        EXPECT_EQ(read.payload.at(0), c.readBack);
    }
    EXPECT_EQ(client.Clear().type, BRIDGE_DONE);
    EXPECT_EQ(client.ReadRegister(0).payload.at(0), 0x00);
}

TEST(BridgeFirmware, RefusesFramesItCannotServeAndGoesOn) {
    Board board;
    auto& client = board.client();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::uint8_t code, type;
    };
    auto badCrc = EncodeFrame(BRIDGE_SYNC_LINK, {});
    badCrc.back() ^= 0x01;
    const std::uint8_t one[1] = {0x00};
    const std::uint8_t badRegister[1] = {3};
    const std::uint8_t badWrite[2] = {7, 0};
    const Case cases[] = {
        {"wrong CRC", badCrc, BRIDGE_ERROR_CHECKSUM, BRIDGE_SYNC_LINK},
        {"unknown type", EncodeFrame(0x3C, one), BRIDGE_ERROR_UNKNOWN, 0x3C},
        {"SEND without its count", EncodeFrame(BRIDGE_SEND, one), BRIDGE_ERROR_LENGTH, BRIDGE_SEND},
        {"HELLO with a payload", EncodeFrame(BRIDGE_HELLO, one), BRIDGE_ERROR_LENGTH, BRIDGE_HELLO},
        {"READ_REG of no register", EncodeFrame(BRIDGE_READ_REG, badRegister),
         BRIDGE_ERROR_ARGUMENT, BRIDGE_READ_REG},
        {"WRITE_REG of no register", EncodeFrame(BRIDGE_WRITE_REG, badWrite), BRIDGE_ERROR_ARGUMENT,
         BRIDGE_WRITE_REG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        client.Write(c.bytes);
        const Frame error = client.ReadFrame();
        ASSERT_EQ(error.type, BRIDGE_ERROR);
        EXPECT_EQ(error.payload, (std::vector<std::uint8_t>{c.code, c.type}));
        EXPECT_EQ(client.Hello().type, BRIDGE_READY);
    }
    // Bytes between frames are skipped.
    client.Write(std::vector<std::uint8_t>{0x00, 0xFF, 0x13});
    EXPECT_EQ(client.Hello().type, BRIDGE_READY);
}

} // namespace
} // namespace zembrit::bridge_test
