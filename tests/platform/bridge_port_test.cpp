// The bridge port against a scripted board: its frames, the opening (a
// bridge, a silent device, garbage, another name or version), the link's
// transfers through it with the far end's faults giving exactly what a PC
// port gives, the bridge's own faults (a restart, a damaged frame, silence
// guarded by the wall clock) and the trace of its transfers.
#include "emulator/emulated_port.h"
#include "firmware/bridge_protocol.h"
#include "platform/bridge/bridge_frames.h"
#include "platform/bridge/bridge_port.h"
#include "platform/ports/trace_port.h"
#include "remote/errors.h"
#include "remote/remote64.h"
#include "tests/support/read_file.h"
#include "tests/support/scripted_bridge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zembrit {
namespace {

namespace bridge = platform::bridge;
using test::FrameBytes;

// The first check pins the standard CRC-8 result for polynomial 0x07, start value 0 and the digits
// 1 to 9. The second pins a whole frame without payload: sync byte 0x5A, type 0x01, length 0x00,
// checksum 0x15. The checksum leaves the sync byte out: over 0x01 it is 0x07, and taking in 0x00
// turns that into 0x15.
TEST(BridgeFrames, CrcIsCrc8WithPolynomial7) {
    const std::string check = "123456789";
    EXPECT_EQ(bridge::Crc8({reinterpret_cast<const std::uint8_t*>(check.data()), check.size()}),
              0xF4);
    EXPECT_EQ(FrameBytes(BRIDGE_HELLO), (std::vector<std::uint8_t>{0x5A, 0x01, 0x00, 0x15}));
}

TEST(BridgeFrames, ReaderSkipsStrayBytesAndReportsADamagedFrame) {
    // Neither byte is the sync byte 0x5A, so the reader has to pass over both; they are the 2 that
    // Skipped() counts below.
    std::vector<std::uint8_t> stream{0x00, 0xFF};
    const auto good = FrameBytes(BRIDGE_VALUE, {0x5A});
    auto damaged = FrameBytes(BRIDGE_DONE, {1, 2, 3});
    // Only the checksum, the frame's last byte, is altered. Type and length stay right, so the
    // reader still knows where this frame ends and can find the good one straight after it.
    damaged.back() ^= 0x01;
    stream.insert(stream.end(), damaged.begin(), damaged.end());
    stream.insert(stream.end(), good.begin(), good.end());
    bridge::FrameReader reader;
    std::vector<bridge::FrameReader::Event> events;
    for (const auto byte : stream) {
        if (const auto event = reader.Feed(byte); event != bridge::FrameReader::Event::None) {
            events.push_back(event);
        }
    }
    EXPECT_EQ(events, (std::vector{bridge::FrameReader::Event::BadChecksum,
                                   bridge::FrameReader::Event::Frame}));
    // Still 2 after the damaged frame: its bytes count as a frame with a bad checksum, not as
    // stray bytes.
    EXPECT_EQ(reader.Skipped(), 2u);
    EXPECT_EQ(reader.Taken().type, BRIDGE_VALUE);
    EXPECT_EQ(reader.Taken().payload, std::vector<std::uint8_t>{0x5A}); // the sync byte as data
}

// --- Opening -------------------------------------------------------------

struct OpeningCase {
    const char* what;
    // What the line delivers before any request has been sent.
    std::vector<std::uint8_t> atOpen;
    // Sent back for each HELLO. Empty means the device stays silent even when asked.
    std::vector<std::uint8_t> helloAnswer;
    const char* refusal; // part of the message; null: opened
};

// Each case opens a port on a scripted line. An accepted bridge must then serve a read; a refused
// device must raise EBridge with the reason, the device path and the page to read, and must have
// been sent nothing except HELLO.
TEST(BridgeOpening, TakesABridgeAndRefusesEverythingElseNamingTheDevice) {
    auto damagedReady = test::GoodReady();
    // All bits of the checksum are inverted, so the frame has the shape of a READY but cannot be
    // accepted as one.
    damagedReady.back() ^= 0xFF;
    // The version texts spell out 2 and 1, so they hold while BRIDGE_PROTOCOL_VERSION is 1;
    // whoever raises the constant has to change them too.
    const OpeningCase cases[] = {
        {"READY as the line opens", test::GoodReady(), {}, nullptr},
        {"silent until asked", {}, test::GoodReady(), nullptr},
        {"its start and the answer to HELLO",
         {},
         [] {
             // Two READY frames in a row: one from the board's own start, one in answer to HELLO.
             // The second must not be taken for a restart later, which the Read after the opening
             // would show.
             auto two = test::GoodReady();
             const auto again = test::GoodReady();
             two.insert(two.end(), again.begin(), again.end());
             return two;
         }(),
         nullptr},
        {"silent", {}, {}, "does not answer as a Zembrit bridge"},
        {"garbage",
         {'O', 'K', '\r', '\n'},
         {'?', '\r', '\n'},
         "answers, but not as a Zembrit bridge"},
        {"a damaged READY", damagedReady, {}, "answers, but not as a Zembrit bridge"},
        {"another name",
         test::ReadyBytes(BRIDGE_PROTOCOL_VERSION, "OTHER BOARD"),
         {},
         "it calls itself 'OTHER BOARD'"},
        {"another version",
         test::ReadyBytes(BRIDGE_PROTOCOL_VERSION + 1, BRIDGE_NAME),
         {},
         "speaks protocol version 2, this program version 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto answer = c.helloAnswer;
        // The script answers HELLO with the case's bytes and any other request with the value
        // 0x42, which is what the Read below expects.
        auto line = std::make_unique<test::ScriptedLine>(
            [answer](const bridge::Frame& request) {
                if (request.type == BRIDGE_HELLO) {
                    return answer;
                }
                return FrameBytes(BRIDGE_VALUE, {0x42});
            },
            c.atOpen);
        // Taken before the line moves into the port. It is still needed after a refusal, when
        // there is no port left to ask.
        const auto sent = line->SentLog();
        if (c.refusal == nullptr) {
            const auto port = test::BridgeOn(std::move(line));
            EXPECT_EQ(port->Version(), BRIDGE_PROTOCOL_VERSION);
            EXPECT_EQ(port->Read(platform::kDefaultPortBase + 1), 0x42); // no restart seen
            // The Read above is one request in the log. A bridge that announced itself leaves
            // exactly that one; a silent one needed HELLO first, so the log holds more than one.
            EXPECT_EQ(sent->size() > 1, c.atOpen.empty()) << "HELLO only when silent";
            continue;
        }
        try {
            test::BridgeOn(std::move(line));
            ADD_FAILURE() << "opened";
        } catch (const platform::EBridge& e) {
            EXPECT_NE(e.Message().find(c.refusal), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find("/dev/ttyTEST0"), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find("docs/bridge.md"), std::string::npos) << e.Message();
        }
        // This runs after the refusal. A device refused for what it sent at opening may have been
        // asked nothing, and an empty log passes as well.
        for (const auto& request : *sent) {
            EXPECT_EQ(request.type, BRIDGE_HELLO) << "nothing but HELLO before it is known";
        }
    }
}

// --- Far-end faults, through the bridge and through a PC port -------------

// What an exchange left: the message it raised, the last step named before
// the wait that ran out, that wait, and the destination.
struct Outcome {
    std::string message;
    std::string lastStep;
    std::optional<platform::WaitTimeout> wait;
    std::vector<std::uint8_t> dest;
    std::string screen;
};

// Follows an exchange from outside, so that the same facts can be compared for both kinds of port.
struct Watcher : platform::PortObserver {
    std::string lastStep;
    std::optional<platform::WaitTimeout> wait;
    void OnStep(const platform::Step& step) override {
        // Once a wait has run out the step is frozen; steps reported afterwards would otherwise
        // hide the one that failed.
        if (!wait) {
            lastStep = platform::StepText(step);
        }
    }
    void OnWaitTimeout(const platform::WaitTimeout& timeout) override { wait = timeout; }
    void OnExchangeEnd() override {}
};

using UnitSetup = std::function<void(emulator::RemoteUnit&)>;
using Exchange = std::function<void(TRemote64&, std::vector<std::uint8_t>&)>;

// Runs one exchange on a fresh emulated unit, through the bridge or directly, and returns what can
// be observed afterwards. The unit is set up before the port exists, so its fault is in place from
// the first access.
Outcome RunExchange(bool throughBridge, const UnitSetup& setup, const Exchange& exchange) {
    auto unit = std::make_shared<emulator::RemoteUnit>();
    setup(*unit);
    std::unique_ptr<platform::Port> port;
    if (throughBridge) {
        port = test::BridgeOn(std::make_unique<test::ScriptedLine>(test::EmulatedBoard(unit, 2)));
    } else {
        port = std::make_unique<emulator::EmulatedPort>(unit, platform::kDefaultPortBase);
    }
    platform::Machine machine(std::move(port), [](std::uint32_t) {});
    Watcher watcher;
    machine.Observe(watcher);
    Outcome outcome;
    // 300 bytes of 0xEE are more than the 200 the read asks for. Bytes that were never received,
    // and the 100 beyond the request, can be told from data by this filling.
    outcome.dest.assign(300, 0xEE);
    try {
        TRemote64 remote(machine);
        remote.Reset();
        exchange(remote, outcome.dest);
    } catch (const EPortTimeout& e) {
        outcome.message = e.Message();
    }
    outcome.lastStep = watcher.lastStep;
    outcome.wait = watcher.wait;
    outcome.screen = unit->ScreenRow(0);
    return outcome;
}

// The PC port is the reference: no expected messages or counts are written down here, the bridge
// just has to give the same. A change that alters both ports alike therefore goes unnoticed by
// this test.
TEST(BridgeLink, FarEndFaultsEndAsOnAPcPortAtEveryStep) {
    const Exchange read = [](TRemote64& remote, std::vector<std::uint8_t>& dest) {
        remote.ReadMemory(dest, 0x0101, 200);
    };
    const Exchange print = [](TRemote64& remote, std::vector<std::uint8_t>&) {
        remote.PrintAt(std::string(40, 'x'), 0, 0);
    };
    struct Case {
        const char* what;
        UnitSetup setup;
        Exchange exchange;
    };
    std::vector<Case> cases{
        {"a read that works", [](emulator::RemoteUnit&) {}, read},
        {"a print that works", [](emulator::RemoteUnit&) {}, print},
        {"a wrong read acknowledgement",
         [](emulator::RemoteUnit& u) { u.SetAcknowledgementOverride(0xA3); }, read},
        {"a wrong print acknowledgement",
         [](emulator::RemoteUnit& u) { u.SetAcknowledgementOverride(0xA0); }, print},
        {"a stall mid-block", [](emulator::RemoteUnit& u) { u.SetStopAfterDataBytes(70); }, read},
        {"a stall after the first data byte",
         [](emulator::RemoteUnit& u) { u.SetStopAfterDataBytes(1); }, read},
    };
    // A far end that falls silent after each number of answers: in the
    // synchronising exchange, the command frame, the acknowledgement, the
    // block, the text.
    for (const std::uint64_t answers : {0, 1, 3, 5, 9, 14, 30, 100, 500}) {
        // The count is captured by value, because the setups run in the loop further down, when
        // this loop's variable is gone.
        cases.push_back({"silent read",
                         [answers](emulator::RemoteUnit& u) { u.SetSilentAfterAnswers(answers); },
                         read});
        cases.push_back({"silent print",
                         [answers](emulator::RemoteUnit& u) { u.SetSilentAfterAnswers(answers); },
                         print});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome pc = RunExchange(false, c.setup, c.exchange);
        const Outcome bridged = RunExchange(true, c.setup, c.exchange);
        EXPECT_EQ(bridged.message, pc.message);
        // An assertion, not an expectation: the block below reads both waits, which is only
        // allowed when both are there or the block is skipped.
        ASSERT_EQ(bridged.wait.has_value(), pc.wait.has_value());
        if (pc.wait) {
            EXPECT_EQ(bridged.lastStep, pc.lastStep); // what -v names
            EXPECT_EQ(bridged.wait->address, pc.wait->address);
            EXPECT_EQ(bridged.wait->mask, pc.wait->mask);
            EXPECT_EQ(bridged.wait->wantSet, pc.wait->wantSet);
            EXPECT_EQ(bridged.wait->last, pc.wait->last);
            // The number of polls before giving up has to match too, although the board does the
            // polling in one case and the PC in the other.
            EXPECT_EQ(bridged.wait->reads, pc.wait->reads);
        }
        EXPECT_EQ(bridged.dest, pc.dest) << "the bytes received before the fault, the rest as was";
        EXPECT_EQ(bridged.screen, pc.screen);
    }
}

// Three bytes are an odd number, so a strobe bit that changes with each byte ends every send in
// the opposite phase: 0x05, then 0x04, then 0x05. If each send began afresh, all three would end
// alike; an even count could not show the difference.
TEST(BridgeLink, TheStrobePhaseCarriesOverBetweenSends) {
    auto unit = std::make_shared<emulator::RemoteUnit>();
    auto port = test::BridgeOn(std::make_unique<test::ScriptedLine>(test::EmulatedBoard(unit, 1)));
    TTalk64 link(*port);
    link.Synchronize();
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    for (const std::uint8_t strobe : {0x05, 0x04, 0x05}) {
        link.SendBytes(bytes, 3);
        EXPECT_EQ(unit->ControlRegister(), strobe);
        // The last of the three bytes is left standing on the data lines.
        EXPECT_EQ(unit->DataRegister(), 3);
    }
}

// The buffer holds 4 bytes and the count says 5. Both directions must throw before a frame goes
// out, since a transfer once begun would already have moved the far end on.
TEST(BridgeLink, RefusesACountBeyondTheBufferBeforeAnyTraffic) {
    auto unit = std::make_shared<emulator::RemoteUnit>();
    auto line = std::make_unique<test::ScriptedLine>(test::EmulatedBoard(unit));
    // The port takes ownership of the line; this pointer stays usable as long as the port lives.
    const auto* seen = line.get();
    auto port = test::BridgeOn(std::move(line));
    TTalk64 link(*port);
    std::vector<std::uint8_t> buffer(4);
    EXPECT_THROW(link.SendBytes(buffer, 5), ERangeError);
    EXPECT_THROW(link.ReceiveBytes(buffer, 5), ERangeError);
    EXPECT_TRUE(seen->Sent().empty());
}

// --- The bridge's own faults ---------------------------------------------

TEST(BridgeFaults, EndTheTransferWithAMessageAndLeaveTheRestOfTheDestination) {
    struct Case {
        const char* what;
        std::function<std::vector<std::uint8_t>()> answer; // to the RECEIVE of the block
        const char* message;
    };
    // Builds an intact DATA frame. The read below asks for 200 bytes, so 64 are a believable part
    // of the block and 255 are too many.
    const auto data = [](std::size_t n, std::uint8_t value) {
        return FrameBytes(BRIDGE_DATA, std::vector<std::uint8_t>(n, value));
    };
    const Case cases[] = {
        {"silent", [] { return std::vector<std::uint8_t>{}; }, "stopped answering"},
        {"silent mid-frame",
         [&] {
             // Cut inside the payload: the length announces 64 bytes, but only 30 bytes of the
             // whole frame arrive. The reader is left in the middle of a frame and the silence has
             // to end the wait.
             auto bytes = data(64, 0x11);
             bytes.resize(30);
             return bytes;
         },
         "stopped answering"},
        {"a restart mid-read",
         [&] {
             // The first 64 bytes are good. The READY behind them says the board has started again
             // and will not send the remaining 136.
             auto bytes = data(64, 0x11);
             const auto ready = test::GoodReady();
             bytes.insert(bytes.end(), ready.begin(), ready.end());
             return bytes;
         },
         "restarted"},
        {"a damaged frame",
         [&] {
             // One bit of the checksum is wrong, while the length is right and all the bytes
             // arrive; only the checksum can give this frame away.
             auto bytes = data(64, 0x11);
             bytes.back() ^= 0x40;
             return bytes;
         },
         "sent a damaged frame (its checksum is wrong)"},
        {"bytes outside frames",
         [] {
             return std::vector<std::uint8_t>{0x00, 0x13};
         },
         "sent bytes that are no frame"},
        {"a refusal",
         [] {
             // The payload names the reason first and then the type of the refused request.
             return FrameBytes(BRIDGE_ERROR, {BRIDGE_ERROR_CHECKSUM, BRIDGE_RECEIVE});
         },
         "refused a request: a frame from the PC arrived damaged"},
        {"more than asked for", [&] { return data(255, 0x11); }, "sent more bytes than were asked"},
        {"an answer out of turn", [] { return FrameBytes(BRIDGE_VALUE, {1}); },
         "answered out of turn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto unit = std::make_shared<emulator::RemoteUnit>();
        test::EmulatedBoard board(unit);
        board.intercept =
            [&c](std::size_t,
                 const bridge::Frame& request) -> std::optional<std::vector<std::uint8_t>> {
            // The request's first two payload bytes are the count. A count of 1 is the
            // acknowledgement and goes to the emulated board like all other traffic, so the
            // exchange reaches the block of 200 before the fault strikes.
            if (request.type == BRIDGE_RECEIVE && bridge::LittleEndian(request.payload, 0, 2) > 1) {
                return c.answer();
            }
            return std::nullopt;
        };
        platform::Machine machine(test::BridgeOn(std::make_unique<test::ScriptedLine>(board)),
                                  [](std::uint32_t) {});
        std::vector<std::uint8_t> dest(256, 0xEE);
        try {
            TRemote64 remote(machine);
            remote.Reset();
            remote.ReadMemory(dest, 0x0000, 200);
            ADD_FAILURE() << "read";
        } catch (const platform::EBridge& e) {
            EXPECT_NE(e.Message().find("The bridge on /dev/ttyTEST0 " + std::string(c.message)),
                      std::string::npos)
                << e.Message();
            EXPECT_NE(e.Message().find("run the command again"), std::string::npos);
        }
        // The whole destination is untouched, even where 64 good bytes came before the fault. This
        // differs from a far-end stall, where the bytes received so far are kept.
        EXPECT_EQ(dest, std::vector<std::uint8_t>(256, 0xEE)) << "no unchecked byte kept";
    }
}

// --- The trace -----------------------------------------------------------

std::filesystem::path TracePath() {
    // The running test's name goes into the file name, which keeps the traces of different tests
    // apart.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::filesystem::path(::testing::TempDir()) /
           (std::string("zembrit-bridge-") + info->name() + ".trace");
}

// Step lines begin with # and transfer lines with T. The board carries out a transfer by itself,
// so the trace has one line with totals for each, not one for every port access.
TEST(BridgeTrace, WritesWhatTheBoardReportsOfEachTransfer) {
    struct Case {
        const char* what;
        // The number of data bytes after which the unit stops; without a value it sends the whole
        // block.
        std::optional<std::uint64_t> stopAfter;
        std::vector<std::string> lines; // each a line's beginning, in order
    };
    // In the stall, 40 of 100 bytes arrive, so the transfer line reports 40 and the step named
    // next is byte 41, the one waited for in vain.
    const Case cases[] = {
        {"a read",
         std::nullopt,
         {"# synchronising", "T sync: 0 waits, ", "# command frame byte 1",
          "T send 5: 5 bytes, 0 waits, ", "# parameter block byte 1", "T send 8: 8 bytes, ",
          "# pause of 500 ms", "# acknowledgement", "T receive 1: 1 bytes, ",
          "# data byte 1 of 100", "T receive 100: 100 bytes, "}},
        {"a stall mid-block",
         40,
         {"# synchronising", "T sync: ", "# command frame byte 1",
          "T send 5: ", "# parameter block byte 1", "T send 8: ", "# pause of 500 ms",
          "# acknowledgement", "T receive 1: ", "# data byte 1 of 100",
          "T receive 100: 40 bytes, then a wait ran out (last 0x", "# data byte 41 of 100",
          "# the wait ran out: 0x379 & 0x80 never set in 800000 reads"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto unit = std::make_shared<emulator::RemoteUnit>();
        unit->SetStopAfterDataBytes(c.stopAfter);
        const auto path = TracePath();
        {
            // The inner block ends the machine, and with it the trace port it owns, before the
            // file is read; until then lines might not have reached the file.
            auto bridgePort =
                test::BridgeOn(std::make_unique<test::ScriptedLine>(test::EmulatedBoard(unit)));
            auto trace = std::make_unique<platform::TracePort>(
                std::move(bridgePort), platform::TracePort::OpenFile(path.string()), path.string());
            // The machine takes ownership of the trace port, yet the same object must also be
            // registered as observer to be told the steps.
            auto* tracer = trace.get();
            platform::Machine machine(std::move(trace), [](std::uint32_t) {});
            machine.Observe(*tracer);
            std::vector<std::uint8_t> dest(100);
            // The stall ends in a time-out by design. It is dropped because only the trace is
            // judged here.
            try {
                TRemote64 remote(machine);
                remote.Reset();
                remote.ReadMemory(dest, 0, 100);
            } catch (const EPortTimeout&) {
            }
        }
        const auto lines = test::ReadLines(path);
        std::filesystem::remove(path);
        std::string text;
        for (const auto& line : lines) {
            text += line + "\n";
        }
        // The counts must agree before the loop indexes both lists by the same number.
        ASSERT_EQ(lines.size(), c.lines.size()) << text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // rfind from position 0 finds the text only at the very start of the line. Whatever
            // follows the expected beginning, such as a measured value, is not compared.
            EXPECT_EQ(lines[i].rfind(c.lines[i], 0), 0u) << lines[i] << " / " << c.lines[i];
        }
    }
}

} // namespace
} // namespace zembrit
