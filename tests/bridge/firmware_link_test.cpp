// The link's transfers run by the firmware at the simulated board's pins,
// against the emulated remote unit: what the far end receives, what comes
// back, the strobe phase across transfers, the waits counted as a PC's link
// counts them, and every wait that a silent far end lets run out.
#include "tests/bridge/board_fixture.h"

extern "C" {
#include "firmware/bridge_protocol.h"
}

#include "emulator/emulated_port.h"
#include "emulator/remote_unit.h"
#include "remote/talk64.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zembrit::bridge_test {
namespace {

constexpr std::uint8_t kCmdPrint = 0x50;
constexpr std::uint8_t kCmdRead = 0x52;
constexpr std::uint8_t kAckPrint = 0xA3;
constexpr std::uint8_t kAckRead = 0xA0;

std::string FrameLine(const char* kind, const std::vector<std::uint8_t>& bytes) {
    return kind + Hex(bytes);
}

// The same transfers run by the PC's link on an emulated port, for the
// number of reads its waits take.
struct PcLink {
    std::shared_ptr<emulator::RemoteUnit> unit = std::make_shared<emulator::RemoteUnit>();
    emulator::EmulatedPort port{unit, DefaultPortBase};
    TTalk64 link{port};
};

TEST(BridgeLink, PrintsA32767CharacterTextSentInOneTransfer) {
    Board board;
    auto& client = board.client();
    ASSERT_EQ(client.Sync().final.type, BRIDGE_DONE);
    // The command frame in five one-byte transfers: the strobe phase carries
    // over from one to the next through the control lines.
    const auto command = CommandFrame(kCmdPrint);
    for (std::uint8_t byte : command) {
        const Outcome sent = client.Send(std::vector<std::uint8_t>{byte});
        ASSERT_EQ(sent.final.type, BRIDGE_DONE);
        EXPECT_EQ(sent.done().bytes, 1);
    }
    ASSERT_EQ(client.Send(std::vector<std::uint8_t>{0, 0}).final.type, BRIDGE_DONE);
    ASSERT_EQ(client.Clear().type, BRIDGE_DONE);
    const Outcome ack = client.Receive(1);
    ASSERT_EQ(ack.final.type, BRIDGE_DONE);
    EXPECT_EQ(ack.data, std::vector<std::uint8_t>{kAckPrint});

    std::vector<std::uint8_t> text(32767);
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<std::uint8_t>(0x20 + i * 7 % 0x5F);
    }
    text.push_back(0xFF);
    const Outcome sent = client.Send(text);
    ASSERT_EQ(sent.final.type, BRIDGE_DONE);
    EXPECT_EQ(sent.done().bytes, 32768);
    EXPECT_EQ(sent.done().waits, 32768u);
    board.Finish();

    const auto frames = board.FarEndFrames();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0], FrameLine("sync", {0xAA, 0x55}));
    EXPECT_EQ(frames[1], FrameLine("command", command));
    EXPECT_EQ(frames[2], FrameLine("print-params", {0, 0}));
    EXPECT_EQ(frames[3], FrameLine("text", text));
    const auto stats = board.Stats();
    EXPECT_EQ(stats.at("link_bytes_sent"), std::to_string(5 + 2 + text.size()));
}

struct ReadCase {
    std::uint16_t address;
    std::uint16_t length;
};

class BridgeRead : public testing::TestWithParam<ReadCase> {};

TEST_P(BridgeRead, ReceivesTheBlockByteForByte) {
    const auto [address, length] = GetParam();
    Board board;
    auto& client = board.client();
    ASSERT_EQ(client.Sync().final.type, BRIDGE_DONE);
    ASSERT_EQ(client.Send(CommandFrame(kCmdRead)).final.type, BRIDGE_DONE);
    ASSERT_EQ(client.Send(ReadParams(address, length)).final.type, BRIDGE_DONE);
    const Outcome ack = client.Receive(1);
    ASSERT_EQ(ack.data, std::vector<std::uint8_t>{kAckRead});
    const Outcome block = client.Receive(length);
    ASSERT_EQ(block.final.type, BRIDGE_DONE);
    EXPECT_EQ(block.done().bytes, length);

    const emulator::RemoteUnit unit;
    std::vector<std::uint8_t> expected;
    for (std::uint32_t i = 0; i < length; ++i) {
        expected.push_back(unit.Memory()[(address + i) % emulator::RemoteUnit::MemorySize]);
    }
    EXPECT_EQ(block.data, expected);
}

INSTANTIATE_TEST_SUITE_P(Blocks, BridgeRead,
                         testing::Values(ReadCase{0x0000, 0}, ReadCase{0x0000, 64},
                                         ReadCase{0x0101, 65}, ReadCase{0xFFF3, 301},
                                         ReadCase{0x8001, 4097}));

// The board's waits read the pins exactly as often as the PC's link reads
// its port against the same far end.
TEST(BridgeLink, WaitsReadAsOftenAsThePcsLink) {
    for (const char* delay : {"0", "2", "37"}) {
        SCOPED_TRACE(std::string("answer delay ") + delay);
        Board board({"--answer-delay", delay});
        auto& client = board.client();
        PcLink pc;
        pc.unit->SetAnswerDelay(static_cast<std::uint32_t>(std::stoul(delay)));

        std::uint64_t before = pc.unit->RegisterReads();
        const Outcome sync = client.Sync();
        pc.link.Synchronize();
        EXPECT_EQ(sync.done().waits, 5u);
        EXPECT_EQ(sync.done().reads, pc.unit->RegisterReads() - before);
        EXPECT_EQ(sync.done().bytes, 2);

        const auto command = CommandFrame(kCmdRead);
        before = pc.unit->RegisterReads();
        const Outcome sent = client.Send(command);
        pc.link.SendBytes(command, 5);
        EXPECT_EQ(sent.done().reads, pc.unit->RegisterReads() - before - 1); // less the phase read

        const auto params = ReadParams(0x0040, 9);
        client.Send(params);
        pc.link.SendBytes(params, 8);
        before = pc.unit->RegisterReads();
        const Outcome block = client.Receive(10);
        std::vector<std::uint8_t> pcBlock(10);
        pc.link.ReceiveBytes(pcBlock, 10);
        EXPECT_EQ(block.data, pcBlock);
        EXPECT_EQ(block.done().waits, 20u);
        EXPECT_EQ(block.done().reads, pc.unit->RegisterReads() - before - 20); // less the nibbles
    }
}

TEST(BridgeLink, CarriesTheStrobePhaseOverAsTheControlRegisterDoes) {
    Board board;
    auto& client = board.client();
    client.Sync();
    std::uint8_t expectedStrobe = 0;
    for (std::size_t count : {1u, 2u, 3u, 0u, 1u}) {
        SCOPED_TRACE("a send of " + std::to_string(count));
        const Outcome sent = client.Send(std::vector<std::uint8_t>(count, 0x33));
        ASSERT_EQ(sent.final.type, BRIDGE_DONE);
        expectedStrobe ^= count & 1;
        EXPECT_EQ(client.ReadRegister(2).payload.at(0) & 0x01, expectedStrobe);
    }
    board.Finish();
    EXPECT_EQ(board.Stats().at("link_bytes_sent"), "7");
}

struct SilentCase {
    const char* where;
    const char* silentAfter; // answers the far end gives, then its lines freeze
    int sendsBefore;         // sends of the read's frames before the failing request
    std::uint8_t request;
    std::uint8_t step, reg, mask, wanted, last;
    std::uint16_t bytes;
};

class BridgeSilentFarEnd : public testing::TestWithParam<SilentCase> {};

// The request runs after a synchronising exchange (4 answers) and the first
// `sendsBefore` frames of a read (5 and 8 answers), and fails where its wait
// for the far end runs out: after BRIDGE_WAIT_LIMIT reads.
TEST_P(BridgeSilentFarEnd, ReportsTheWaitThatRanOut) {
    const SilentCase c = GetParam();
    Board board({"--silent-after-answers", c.silentAfter});
    auto& client = board.client();
    Outcome outcome;
    if (c.request == BRIDGE_SYNC_LINK) {
        outcome = client.Sync();
        if (c.step == BRIDGE_STEP_SYNC_IDLE) {
            ASSERT_EQ(outcome.failed().step, BRIDGE_STEP_SYNC_RELEASE);
            outcome = client.Sync(); // the far end still holds SELECTIN
        }
    } else {
        ASSERT_EQ(client.Sync().final.type, BRIDGE_DONE);
        const std::vector<std::uint8_t> frames[2] = {CommandFrame(kCmdRead), ReadParams(0, 4)};
        for (int i = 0; i < c.sendsBefore; ++i) {
            ASSERT_EQ(client.Send(frames[i]).final.type, BRIDGE_DONE);
        }
        outcome = c.request == BRIDGE_SEND ? client.Send(frames[c.sendsBefore]) : client.Receive(1);
    }
    const WaitFailed failed = outcome.failed();
    EXPECT_EQ(failed.step, c.step);
    EXPECT_EQ(failed.reg, c.reg);
    EXPECT_EQ(failed.mask, c.mask);
    EXPECT_EQ(failed.wanted, c.wanted);
    EXPECT_EQ(failed.last, c.last);
    EXPECT_EQ(failed.reads, BRIDGE_WAIT_LIMIT);
    EXPECT_EQ(failed.bytes, c.bytes);
    // The board serves the next request.
    EXPECT_EQ(client.Hello().type, BRIDGE_READY);
}

INSTANTIATE_TEST_SUITE_P(EachStep, BridgeSilentFarEnd,
                         testing::Values(SilentCase{"SyncAck", "0", 0, BRIDGE_SYNC_LINK,
                                                    BRIDGE_STEP_SYNC_ACK, 2, 0x08, 1, 0x00, 0},
                                         SilentCase{"SyncRelease", "1", 0, BRIDGE_SYNC_LINK,
                                                    BRIDGE_STEP_SYNC_RELEASE, 2, 0x08, 0, 0x0C, 1},
                                         SilentCase{"SyncIdle", "1", 0, BRIDGE_SYNC_LINK,
                                                    BRIDGE_STEP_SYNC_IDLE, 2, 0x08, 0, 0x0C, 0},
                                         SilentCase{"SendAck", "6", 0, BRIDGE_SEND,
                                                    BRIDGE_STEP_SEND_ACK, 2, 0x02, 1, 0x05, 3},
                                         SilentCase{"ReceiveLow", "99", 0, BRIDGE_RECEIVE,
                                                    BRIDGE_STEP_RECEIVE_LOW, 1, 0x80, 1, 0x07, 0},
                                         SilentCase{"ReceiveHigh", "17", 2, BRIDGE_RECEIVE,
                                                    BRIDGE_STEP_RECEIVE_HIGH, 1, 0x80, 0, 0x87, 0}),
                         [](const testing::TestParamInfo<SilentCase>& info) {
                             return std::string(info.param.where);
                         });

} // namespace
} // namespace zembrit::bridge_test
