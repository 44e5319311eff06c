// At the pins, the board gives the far end exactly the levels, in exactly
// the order, that the PC's link gives it on a port: a print and a read run
// through the board and through the PC's link against the same emulated
// unit give the same list of levels, byte for byte and step for step.
#include "tests/bridge/board_fixture.h"
#include "tests/bridge/pin_levels.h"

extern "C" {
#include "firmware/bridge_protocol.h"
}

#include "remote/talk64.h"

#include <gtest/gtest.h>

namespace zembrit::bridge_test {
namespace {

TEST(BridgePins, GiveTheLevelsOfThePcsLinkInItsOrder) {
    for (const char* delay : {"0", "3"}) {
        SCOPED_TRACE(std::string("answer delay ") + delay);
        const std::vector<std::uint8_t> print = CommandFrame(0x50);
        const std::vector<std::uint8_t> printParams = {2, 3};
        const std::vector<std::uint8_t> text = {'H', 'E', 'L', 'L', 'O', 0xFF};
        const std::vector<std::uint8_t> read = CommandFrame(0x52);
        const std::vector<std::uint8_t> readParams = ReadParams(0x00F8, 40);

        Board board({"--answer-delay", delay});
        auto& client = board.client();
        ASSERT_EQ(client.Sync().final.type, BRIDGE_DONE);
        client.Send(print);
        client.Send(printParams);
        client.Clear();
        ASSERT_EQ(client.Receive(1).data, std::vector<std::uint8_t>{0xA3});
        client.Send(text);
        ASSERT_EQ(client.Sync().final.type, BRIDGE_DONE);
        client.Send(read);
        client.Send(readParams);
        ASSERT_EQ(client.Receive(1).data, std::vector<std::uint8_t>{0xA0});
        ASSERT_EQ(client.Receive(40).final.type, BRIDGE_DONE);
        board.Finish();

        auto unit = std::make_shared<emulator::RemoteUnit>();
        unit->SetAnswerDelay(static_cast<std::uint32_t>(std::stoul(delay)));
        RecordingPort port(unit);
        TTalk64 link(port);
        std::vector<std::uint8_t> buffer(40);
        link.Synchronize();
        link.SendBytes(print, 5);
        link.SendBytes(printParams, 2);
        link.ClearData();
        link.ReceiveBytes(buffer, 1);
        link.SendBytes(text, 6);
        link.Synchronize();
        link.SendBytes(read, 5);
        link.SendBytes(readParams, 8);
        link.ReceiveBytes(buffer, 1);
        link.ReceiveBytes(buffer, 40);

        const auto boardLevels = Collapse(ParsePinsLog(board.PinsLog()));
        const auto pcLevels = Collapse(port.Recorded());
        EXPECT_EQ(FirstDifference(boardLevels, pcLevels), "");
        // At least a level for each byte sent and for each nibble received.
        EXPECT_GE(pcLevels.size(), 30u + 2u * 42u);
    }
}

// The comparison itself finds a strobe edge that comes before its data.
TEST(BridgePins, ComparisonFindsAByteAnnouncedBeforeItsData) {
    const std::vector<Levels> pc = {
        {0x00, 0x04, 0}, {0x41, 0x04, 0}, {0x41, 0x05, 0}, {0x41, 0x07, 0}};
    const std::vector<Levels> early = {
        {0x00, 0x04, 0}, {0x00, 0x05, 0}, {0x41, 0x05, 0}, {0x41, 0x07, 0}};
    EXPECT_EQ(FirstDifference(Collapse(pc), Collapse(pc)), "");
    EXPECT_NE(FirstDifference(Collapse(early), Collapse(pc)), "");
}

} // namespace
} // namespace zembrit::bridge_test
