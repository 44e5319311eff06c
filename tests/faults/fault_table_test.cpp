// A fault at every step: for each exchange, the emulated unit withholds its
// answers from the first one on, then from the second one on, and so on, until
// the exchange gets through; then it answers the acknowledgement with a wrong
// value. Every wait of the frames is tried; of a read block's data bytes, the
// first, the second, the middle and the last (each wait runs out after
// 800000 reads, so trying every byte of a kilobyte would take minutes). Each failure must end with
// the exact message, at a wait of the exchange as the handshakes lay them out, with the registers
// as that step left them; a read must leave the memory block as a failed fetch leaves it; and the
// next command must work.
//
// Where each wait lies is worked out here from the protocol alone (the bytes
// of each frame and the writes around each wait), not from the link's code.
#include "memblock/mem_block.h"
#include "remote/errors.h"
#include "remote/remote64.h"
#include "tests/support/case_table.h"
#include "tests/support/scripted_port.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zembrit {
namespace {

using zembrit::test::PrintTo;

constexpr int kStatus = 1, kControl = 2;

// One wait of the PC: the register it reads, the data and control registers
// as the PC left them, the number of PC writes since the exchange began, the
// extra reads that directly precede it (the strobe read-back of a frame),
// the data bytes of the block received before it, and the data byte it
// receives (-1 for a wait of a frame).
struct Wait {
    int reg;
    std::uint8_t data;
    std::uint8_t control;
    std::uint64_t writesBefore;
    std::uint64_t extraReads;
    std::uint16_t dataBytesDone;
    long dataByte;
};

// The waits of an exchange, in order, from the frames it sends.
class Protocol {
public:
    // The registers as any earlier command leaves the strobe phase: after the
    // synchronisation it is always 0, so it does not matter here.
    void Synchronize() {
        Write(data_, 0x00);
        Write(control_, 0x04);
        WaitOn(kControl);
        for (std::uint8_t byte : {0xAA, 0x55}) {
            Write(data_, byte);
            Write(control_, 0x00);
            WaitOn(kControl);
            Write(control_, 0x04);
            WaitOn(kControl);
        }
    }
    void Send(const std::vector<std::uint8_t>& bytes) {
        bool phase = (control_ & 1) != 0;
        extra_ = 1; // the strobe read-back
        for (auto byte : bytes) {
            WaitOn(kControl);
            Write(data_, byte);
            Write(control_, phase ? 0x04 : 0x05);
            phase = !phase;
        }
        extra_ = 0;
    }
    void ClearData() { Write(data_, 0x00); }
    void Receive(int count, bool isData) {
        Write(data_, 0x80);
        for (int i = 0; i < count; ++i) {
            dataByte_ = isData ? i : -1;
            WaitOn(kStatus);
            Write(data_, 0x00);
            WaitOn(kStatus);
            Write(data_, 0x80);
            dataByte_ = -1;
            if (isData) {
                ++received_;
            }
        }
    }
    const std::vector<Wait>& Waits() const { return waits_; }
    std::uint8_t Data() const { return data_; }
    std::uint8_t Control() const { return control_; }

private:
    void Write(std::uint8_t& reg, std::uint8_t value) {
        reg = value;
        ++writes_;
    }
    void WaitOn(int reg) {
        waits_.push_back({reg, data_, control_, writes_, extra_, received_, dataByte_});
        extra_ = 0;
    }
    std::uint8_t data_ = 0, control_ = 0x04;
    std::uint64_t writes_ = 0, extra_ = 0;
    std::uint16_t received_ = 0;
    long dataByte_ = -1;
    std::vector<Wait> waits_;
};

std::vector<std::uint8_t> Command(std::uint8_t command) {
    return {0x47, 0x44, 0x36, 0x45, command};
}

struct Exchange {
    const char* name;
    bool read;
    std::string text; // print
    std::uint8_t x, y;
    std::uint16_t address, length; // read

    Protocol Model() const {
        Protocol p;
        p.Synchronize();
        if (read) {
            p.Send(Command(0x52));
            p.Send({0, 0, static_cast<std::uint8_t>(address >> 8),
                    static_cast<std::uint8_t>(address), 0, 0,
                    static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)});
            p.Receive(1, false);
            p.Receive(length, true);
        } else {
            p.Send(Command(0x50));
            p.Send({y, x});
            p.ClearData();
            p.Receive(1, false);
            std::vector<std::uint8_t> frame(text.begin(), text.end());
            frame.push_back(0xFF);
            p.Send(frame);
        }
        return p;
    }
};

class FaultTable : public ::testing::TestWithParam<Exchange> {
protected:
    test::EmulatedUnitFixture fixture{888, false};
    emulator::RemoteUnit& unit = *fixture.unit;
    std::unique_ptr<TMemBlock> block = TMemBlock::Create();

    // A block from an earlier fetch, so that what a failure keeps shows.
    void FetchEarlierBlock() {
        block->SwapBytes = true;
        block->Fetch(0x2000, 1100);
        ASSERT_EQ(block->Address, 0x2000);
    }

    void Run(const Exchange& e) {
        if (e.read) {
            block->Fetch(e.address, e.length);
        } else {
            auto remote = TRemote64::Create();
            remote->Reset();
            remote->PrintAt(e.text, e.x, e.y);
        }
    }

    // The block after a failed fetch: Address and Length as before, Data
    // replaced from index 0 by the bytes received, the rest as before.
    void ExpectBlockAfterFailure(const Exchange& e, std::uint16_t received) {
        EXPECT_EQ(block->Address, 0x2000);
        EXPECT_EQ(block->Length, 1100);
        EXPECT_EQ(block->Remote, nullptr);
        const auto& memory = unit.Memory();
        for (std::uint16_t i = 0; i < received; ++i) {
            ASSERT_EQ(block->Data[i], memory[static_cast<std::uint16_t>(e.address + i)]) << i;
        }
        for (std::int32_t i = received; i < 1100; ++i) {
            ASSERT_EQ(block->Data[i], memory[static_cast<std::uint16_t>(0x2000 + i)]) << i;
        }
    }

    // The next command works: a print shows on the screen.
    void ExpectNextCommandWorks() {
        auto remote = TRemote64::Create();
        remote->Reset();
        remote->PrintAt("NEXT", 0, 10);
        EXPECT_EQ(unit.ScreenRow(10).substr(0, 4), "NEXT");
    }
};

// True for the waits the table makes fail: those of the frames, and those of
// the first, second, middle and last data byte of a block of `length`.
bool Sampled(const Wait& wait, std::uint16_t length) {
    const long last = static_cast<long>(length) - 1;
    return wait.dataByte < 0 || wait.dataByte <= 1 || wait.dataByte == last / 2 ||
           wait.dataByte == last;
}

// The number of answers that lets the exchange run up to the next sampled
// wait after the wait at `index`, which `answers` answers reached. Each
// wait of a data byte takes one answer of its own.
std::uint64_t NextAnswers(const std::vector<Wait>& waits, std::size_t index, std::uint64_t answers,
                          std::uint16_t length) {
    std::size_t next = index + 1;
    while (next < waits.size() && waits[next].dataByte >= 0 && !Sampled(waits[next], length)) {
        ++next;
    }
    return answers + (waits[index].dataByte >= 0 && next < waits.size() ? next - index : 1);
}

TEST_P(FaultTable, EveryWithheldAnswerFailsAtItsWait) {
    const auto& e = GetParam();
    if (e.read) {
        FetchEarlierBlock();
    }
    const auto model = e.Model();
    const auto& waits = model.Waits();
    std::vector<bool> failedAt(waits.size(), false);
    long previous = -1;
    std::uint64_t next = 0;
    for (std::uint64_t k = 0;; k = next) {
        SCOPED_TRACE("answers allowed: " + std::to_string(k));
        ASSERT_LT(k, waits.size() + 1) << "the exchange never got through";
        unit.SetSilentAfterAnswers(unit.AnswersGiven() + k);
        const auto writesAtStart = unit.RegisterWrites();
        try {
            Run(e);
        } catch (const EPortTimeout& error) {
            EXPECT_STREQ(error.what(), "Error waiting for port response");
            // The wait that ran out, found by the writes before it.
            const auto writes = unit.RegisterWrites() - writesAtStart;
            const auto it = std::find_if(waits.begin(), waits.end(),
                                         [&](const Wait& w) { return w.writesBefore == writes; });
            ASSERT_NE(it, waits.end()) << "no wait of the exchange after " << writes << " writes";
            const long index = it - waits.begin();
            EXPECT_GT(index, previous) << "each answer more gets the exchange further";
            EXPECT_TRUE(Sampled(*it, e.length)) << "wait " << index << " was to be skipped";
            next = NextAnswers(waits, static_cast<std::size_t>(index), k, e.length);
            previous = index;
            failedAt[static_cast<std::size_t>(index)] = true;
            EXPECT_EQ(unit.LastReadOffset(), it->reg);
            EXPECT_EQ(unit.ReadsSinceLastWrite(), PortWaitLimit + it->extraReads);
            EXPECT_EQ(unit.DataRegister(), it->data);
            EXPECT_EQ(unit.ControlRegister(), it->control);
            if (e.read) {
                ExpectBlockAfterFailure(e, it->dataBytesDone);
            }
            unit.SetSilentAfterAnswers(std::nullopt);
            ExpectNextCommandWorks();
            if (HasFatalFailure()) {
                return;
            }
            continue;
        }
        break; // got through
    }
    unit.SetSilentAfterAnswers(std::nullopt);
    // Every sampled wait that needs a fresh answer failed once: all but those
    // whose answer is given before the wait begins (the first wait of the
    // synchronisation, and the first wait of a frame, whose acknowledge
    // follows the previous frame's last strobe).
    for (std::size_t i = 0; i < waits.size(); ++i) {
        const bool frameStart = waits[i].extraReads > 0;
        if (i > 0 && !frameStart && Sampled(waits[i], e.length)) {
            EXPECT_TRUE(failedAt[i]) << "wait " << i << " never failed";
        }
    }
    if (e.read) {
        EXPECT_EQ(block->Address, e.address);
        EXPECT_EQ(block->Length, e.length);
    }
}

TEST_P(FaultTable, WrongAcknowledgementStopsTheExchange) {
    const auto& e = GetParam();
    if (e.read) {
        FetchEarlierBlock();
    }
    const auto model = e.Model();
    for (std::uint8_t ack :
         {std::uint8_t{0x00}, std::uint8_t{0xA3}, std::uint8_t{0xA0}, std::uint8_t{0xFF}}) {
        const bool right = ack == (e.read ? AckRead : AckPrint);
        if (right) {
            continue;
        }
        SCOPED_TRACE(int{ack});
        unit.SetAcknowledgementOverride(ack);
        const auto framesBefore = unit.ReceivedFrames().size();
        try {
            Run(e);
            FAIL() << "no exception";
        } catch (const EPortTimeout& error) {
            EXPECT_EQ(std::string(error.what()),
                      e.read ? "(" + std::to_string(ack) + ") Error waiting for port response"
                             : "Error waiting for port response");
        }
        // Sync, command and parameters; no text follows.
        EXPECT_EQ(unit.ReceivedFrames().size(), framesBefore + 3);
        EXPECT_EQ(unit.DataRegister(), 0x80);
        if (e.read) {
            ExpectBlockAfterFailure(e, 0);
        }
        unit.SetAcknowledgementOverride(std::nullopt);
        ExpectNextCommandWorks();
    }
}

INSTANTIATE_TEST_SUITE_P(Exchanges, FaultTable,
                         ::testing::Values(Exchange{"Print", false, "HELLO WORLD...", 5, 5, 0, 0},
                                           Exchange{"Fill", false, std::string(264, ' '), 0, 0, 0,
                                                    0},
                                           Exchange{"ReadNothing", true, "", 0, 0, 0x0100, 0},
                                           Exchange{"ReadOneByte", true, "", 0, 0, 0x0101, 1},
                                           Exchange{"ReadKilobyte", true, "", 0, 0, 0x1234, 1024}),
                         zembrit::test::CaseName{});

} // namespace
} // namespace zembrit
