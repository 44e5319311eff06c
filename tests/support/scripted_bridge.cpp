/*
 * Plays the far end of a bridge's serial line in memory. Bytes written to the line are assembled
 * into frames, each finished frame goes to the answer function, and its reply waits in a queue
 * until it is read. With an emulated board as that function, a request drives the link code
 * against the emulated unit, and what the link did or threw is turned into reply frames. This all
 * happens inside the write call, with no thread of its own. A send spans several requests, so its
 * progress is kept in the board between calls.
 */
#include "tests/support/scripted_bridge.h"

#include "emulator/emulated_port.h"
#include "firmware/bridge_protocol.h"
#include "remote/errors.h"
#include "remote/talk64.h"

#include <algorithm>
#include <thread>

namespace zembrit::test {

namespace bridge = platform::bridge;

std::vector<std::uint8_t> FrameBytes(std::uint8_t type, std::vector<std::uint8_t> payload) {
    return bridge::EncodeFrame(type, payload);
}

// The version is cut to one byte, so 257 would go out as 1. The name follows without a length or
// terminator.
std::vector<std::uint8_t> ReadyBytes(int version, const std::string& name) {
    std::vector<std::uint8_t> payload{static_cast<std::uint8_t>(version)};
    payload.insert(payload.end(), name.begin(), name.end());
    return FrameBytes(BRIDGE_READY, payload);
}

std::vector<std::uint8_t> GoodReady() {
    return ReadyBytes(BRIDGE_PROTOCOL_VERSION, BRIDGE_NAME);
}

ScriptedLine::ScriptedLine(Answer answer, std::vector<std::uint8_t> atOpen, std::string device)
    : answer_(std::move(answer)), device_(std::move(device)), atOpen_(std::move(atOpen)) {}

// A frame may arrive split over several calls, since the reader keeps its state between them. Each
// frame is logged before its answer is asked for, so the log also holds frames that get an empty
// answer.
void ScriptedLine::Write(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) {
        if (reader_.Feed(byte) == bridge::FrameReader::Event::Frame) {
            sent_->push_back(reader_.Taken());
            const auto answer = answer_(reader_.Taken());
            queued_.insert(queued_.end(), answer.begin(), answer.end());
        }
    }
}

std::size_t ScriptedLine::Read(std::span<std::uint8_t> bytes, std::chrono::milliseconds timeout) {
    // The opening bytes stay outside the queue until the first read, so a Discard before that read
    // does not drop them.
    queued_.insert(queued_.end(), atOpen_.begin(), atOpen_.end());
    atOpen_.clear();
    if (queued_.empty()) {
        // The pause is capped: a time-out of 200 ms returns 0 after about 20 ms, so a caller that
        // wants the full wait has to read again.
        std::this_thread::sleep_for(std::min(timeout, std::chrono::milliseconds(20)));
        return 0;
    }
    const std::size_t n = std::min(bytes.size(), queued_.size());
    std::copy_n(queued_.begin(), n, bytes.begin());
    queued_.erase(queued_.begin(), queued_.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
}

namespace {

// Low byte first: 0x0401 becomes 01 04. Higher bits are dropped.
std::vector<std::uint8_t> U16(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
}
std::vector<std::uint8_t> U32(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}
void Append(std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

std::vector<std::uint8_t> Done(std::uint32_t bytes, std::uint32_t reads) {
    std::vector<std::uint8_t> payload = U16(bytes);
    Append(payload, U32(0));
    Append(payload, U32(reads));
    Append(payload, U32(0));
    return FrameBytes(BRIDGE_DONE, payload);
}

// The board's name for the wait that ran out.
std::uint8_t StepOf(const platform::WaitTimeout& wait) {
    // These two masks name the step whatever level was awaited; for other masks the level decides.
    if (wait.mask == 0x08) {
        return BRIDGE_STEP_SYNC_ACK;
    }
    if (wait.mask == 0x02) {
        return BRIDGE_STEP_SEND_ACK;
    }
    return wait.wantSet ? BRIDGE_STEP_RECEIVE_LOW : BRIDGE_STEP_RECEIVE_HIGH;
}

// The address travels as an offset from the port base, the same base on which Pins builds its
// port. `bytes` counts the bytes completed before the failed one.
std::vector<std::uint8_t> WaitFailed(const platform::WaitTimeout& wait, std::uint32_t bytes) {
    std::vector<std::uint8_t> payload{
        StepOf(wait), static_cast<std::uint8_t>(wait.address - platform::kDefaultPortBase),
        wait.mask, static_cast<std::uint8_t>(wait.wantSet ? 1 : 0), wait.last};
    Append(payload, U32(static_cast<std::uint32_t>(wait.reads)));
    Append(payload, U16(bytes));
    return FrameBytes(BRIDGE_WAIT_FAILED, payload);
}

// The board's pins: the link's steps on an emulated unit, every read counted,
// the byte in hand and the failed wait noted.
struct Pins : platform::PortObserver {
    explicit Pins(std::shared_ptr<emulator::RemoteUnit> unit)
        : port(std::make_unique<emulator::EmulatedPort>(std::move(unit),
                                                        platform::kDefaultPortBase)) {}
    struct Counted : platform::PortDecorator {
        using PortDecorator::PortDecorator;
        std::uint8_t Read(std::uint16_t address) override {
            ++reads;
            return PortDecorator::Read(address);
        }
        std::size_t reads = 0;
    };
    Counted port;
    std::int64_t byte = 0; // the byte in hand, from 1
    // The catch blocks dereference this without a check, so they rely on the link reporting a
    // time-out here before it throws.
    std::optional<platform::WaitTimeout> failed;
    void OnStep(const platform::Step& step) override { byte = step.number; }
    void OnWaitTimeout(const platform::WaitTimeout& wait) override { failed = wait; }
    void OnExchangeEnd() override {}
};

} // namespace

EmulatedBoard::EmulatedBoard(std::shared_ptr<emulator::RemoteUnit> unit, std::size_t credit)
    : unit_(std::move(unit)), credit_(credit) {}

std::vector<std::uint8_t> EmulatedBoard::operator()(const bridge::Frame& request) {
    // The number advances for intercepted requests too. An intercepted request never reaches Run,
    // so it changes neither the unit nor the send in progress; an empty vector means silence,
    // while nullopt lets the board answer.
    const std::size_t index = requests_++;
    if (intercept) {
        if (auto replaced = intercept(index, request)) {
            return *replaced;
        }
    }
    return Run(request);
}

std::vector<std::uint8_t> EmulatedBoard::Run(const bridge::Frame& request) {
    const auto& p = request.payload;
    const auto u16 = [&p](std::size_t at) { return bridge::LittleEndian(p, at, 2); };
    switch (request.type) {
    case BRIDGE_HELLO:
        return GoodReady();
    case BRIDGE_READ_REG:
        return FrameBytes(BRIDGE_VALUE, {unit_->ReadRegister(p.at(0))});
    case BRIDGE_WRITE_REG:
        unit_->WriteRegister(p.at(0), p.at(1));
        return FrameBytes(BRIDGE_DONE);
    case BRIDGE_CLEAR:
        unit_->WriteRegister(0, 0x00);
        return FrameBytes(BRIDGE_DONE);
    case BRIDGE_SYNC_LINK: {
        Pins pins(unit_);
        TTalk64 link(pins.port, &pins);
        try {
            link.Synchronize();
        } catch (const EPortTimeout&) {
            return WaitFailed(*pins.failed, 0);
        }
        return Done(2, static_cast<std::uint32_t>(pins.port.reads)); // both bytes taken
    }
    case BRIDGE_RECEIVE: {
        const std::size_t count = u16(0);
        std::vector<std::uint8_t> bytes(count);
        Pins pins(unit_);
        TTalk64 link(pins.port, &pins);
        link.NameBytes({"byte"});
        std::optional<std::size_t> failedAt;
        try {
            link.ReceiveBytes(bytes, static_cast<std::int32_t>(count));
        } catch (const EPortTimeout&) {
            // Steps number bytes from 1, so a failure in byte 71 gives 70: both its index and the
            // count of bytes before it.
            failedAt = static_cast<std::size_t>(pins.byte - 1);
        }
        // DATA frames, each announced when its first byte is awaited; the
        // one a wait failed in is filled up with 0x00.
        std::vector<std::uint8_t> out;
        // The + 1 makes the frame of the failed byte go out even when that byte is its first. With
        // a count of 100 and a failure at index 64, frames start at 0 and 64; without it the
        // second would be missing.
        const std::size_t reached = failedAt ? *failedAt + 1 : count;
        for (std::size_t at = 0; at < reached; at += BRIDGE_DATA_MAX) {
            const std::size_t n = std::min<std::size_t>(BRIDGE_DATA_MAX, count - at);
            std::vector<std::uint8_t> data(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                           bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
            // Frames before the failed byte end at or below its index and stay as received. For
            // index 70 the frame starting at 64 is cleared from its offset 6 on.
            if (failedAt && at + n > *failedAt) {
                std::fill(data.begin() + static_cast<std::ptrdiff_t>(*failedAt - at), data.end(),
                          0x00);
            }
            Append(out, FrameBytes(BRIDGE_DATA, data));
        }
        Append(out, failedAt ? WaitFailed(*pins.failed, static_cast<std::uint32_t>(*failedAt))
                             : Done(static_cast<std::uint32_t>(count),
                                    static_cast<std::uint32_t>(pins.port.reads)));
        return out;
    }
    case BRIDGE_SEND:
        return StartSend(u16(0));
    case BRIDGE_DATA:
        return TakeData(request);
    default:
        return FrameBytes(BRIDGE_ERROR, {BRIDGE_ERROR_UNKNOWN, request.type});
    }
}

std::vector<std::uint8_t> EmulatedBoard::StartSend(std::size_t count) {
    // A new SEND resets everything, so it abandons an unfinished send and ends the dropping of
    // DATA after a failure.
    sendLeft_ = count;
    sendDone_ = 0;
    sendReads_ = 0;
    sendFailed_ = false;
    if (count == 0) {
        Pins pins(unit_);
        TTalk64 link(pins.port, &pins);
        link.SendBytes({}, 0); // the strobe's read-back
        return Done(0, static_cast<std::uint32_t>(pins.port.reads));
    }
    return FrameBytes(BRIDGE_CREDIT, {static_cast<std::uint8_t>(credit_)});
}

std::vector<std::uint8_t> EmulatedBoard::TakeData(const bridge::Frame& data) {
    if (sendFailed_) {
        return {}; // dropped until the next request
    }
    // A frame must be full or exactly the rest: with 100 bytes left, 64 and then 36 pass, but 30
    // is refused. A refusal leaves the counters as they were.
    if (data.payload.size() > sendLeft_ ||
        (data.payload.size() != BRIDGE_DATA_MAX && data.payload.size() != sendLeft_)) {
        return FrameBytes(BRIDGE_ERROR, {BRIDGE_ERROR_OVERRUN, BRIDGE_DATA});
    }
    // Pins are new for each frame, so byte numbers and reads start over; the totals live in the
    // send counters.
    Pins pins(unit_);
    TTalk64 link(pins.port, &pins);
    link.NameBytes({"byte"});
    try {
        link.SendBytes(data.payload, static_cast<std::int32_t>(data.payload.size()));
    } catch (const EPortTimeout&) {
        sendFailed_ = true;
        // A failure in byte 7 of the second frame reports 64 + 7 - 1 = 70 bytes done.
        return WaitFailed(*pins.failed, static_cast<std::uint32_t>(sendDone_ + pins.byte - 1));
    }
    sendReads_ += pins.port.reads;
    sendDone_ += data.payload.size();
    sendLeft_ -= data.payload.size();
    if (sendLeft_ == 0) {
        return Done(static_cast<std::uint32_t>(sendDone_), static_cast<std::uint32_t>(sendReads_));
    }
    // One credit per frame taken keeps the sender's allowance at the level first granted.
    return FrameBytes(BRIDGE_CREDIT, {1});
}

platform::BridgeTimings ShortTimings() {
    using std::chrono::milliseconds;
    // The values are matched by position and share one type, so a swap would still compile.
    return {milliseconds(20), milliseconds(200), milliseconds(100), milliseconds(20)};
}

// The port takes ownership of the line; a SentLog() pointer fetched beforehand stays readable
// after the port is gone.
std::unique_ptr<platform::BridgePort> BridgeOn(std::unique_ptr<ScriptedLine> line) {
    return std::make_unique<platform::BridgePort>(std::move(line), platform::kDefaultPortBase,
                                                  ShortTimings());
}

} // namespace zembrit::test
