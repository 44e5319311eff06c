// Test stand-ins for a bridge's serial line: a line whose far end is a
// script, and a board on it that runs the link's transfers against an
// emulated remote unit, as the firmware does at its pins.
#pragma once

#include "emulator/remote_unit.h"
#include "platform/bridge/bridge_frames.h"
#include "platform/bridge/bridge_port.h"
#include "platform/bridge/serial_line.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zembrit::test {

// The bytes of a frame.
std::vector<std::uint8_t> FrameBytes(std::uint8_t type, std::vector<std::uint8_t> payload = {});
// READY with `version` and `name`.
std::vector<std::uint8_t> ReadyBytes(int version, const std::string& name);
// READY as this program's bridge says it.
std::vector<std::uint8_t> GoodReady();

// A serial line whose far end answers each frame the PC sends with the bytes
// that `answer` returns. Bytes that are not yet taken wait in a queue; a read
// with nothing queued waits out (at most) its time-out and returns none.
class ScriptedLine : public platform::SerialLine {
public:
    using Answer = std::function<std::vector<std::uint8_t>(const platform::bridge::Frame&)>;

    // `atOpen`: what the board sends once the line is open (its READY,
    // garbage): it arrives with the first read.
    explicit ScriptedLine(Answer answer, std::vector<std::uint8_t> atOpen = GoodReady(),
                          std::string device = "/dev/ttyTEST0");

    const std::string& Device() const override { return device_; }
    void Write(std::span<const std::uint8_t> bytes) override;
    std::size_t Read(std::span<std::uint8_t> bytes, std::chrono::milliseconds timeout) override;
    void Discard() override { queued_.clear(); }

    // The frames the PC sent, in order; the log outlives the line.
    using Log = std::vector<platform::bridge::Frame>;
    const Log& Sent() const { return *sent_; }
    std::shared_ptr<const Log> SentLog() const { return sent_; }

private:
    Answer answer_;
    std::string device_;
    std::vector<std::uint8_t> atOpen_;
    std::deque<std::uint8_t> queued_;
    platform::bridge::FrameReader reader_;
    std::shared_ptr<Log> sent_ = std::make_shared<Log>();
};

// A board that runs each request as the firmware would, on an emulated unit
// at its pins: SYNC, SEND (granting `credit` frames at first, one for each
// frame it has put on the wire), RECEIVE (in
// DATA frames of up to 64 bytes), CLEAR, READ_REG, WRITE_REG, and HELLO.
// A wait that runs out is answered with WAIT_FAILED as the board reports it.
// Of the waits' statistics it gives the bytes and the reads; waits and the
// longest wait are not modelled (0).
class EmulatedBoard {
public:
    explicit EmulatedBoard(std::shared_ptr<emulator::RemoteUnit> unit, std::size_t credit = 4);
    std::vector<std::uint8_t> operator()(const platform::bridge::Frame& request);

    // When set, asked first for each request (numbered from 0, HELLO
    // included): the bytes it returns go out instead of the board's answer.
    std::function<std::optional<std::vector<std::uint8_t>>(std::size_t index,
                                                           const platform::bridge::Frame&)>
        intercept;

private:
    std::vector<std::uint8_t> Run(const platform::bridge::Frame& request);
    std::vector<std::uint8_t> StartSend(std::size_t count);
    std::vector<std::uint8_t> TakeData(const platform::bridge::Frame& data);

    std::shared_ptr<emulator::RemoteUnit> unit_;
    std::size_t credit_;
    std::size_t requests_ = 0;
    // The send in progress.
    std::size_t sendLeft_ = 0;
    std::size_t sendDone_ = 0;
    std::size_t sendReads_ = 0;
    bool sendFailed_ = false;
};

// A bridge port at the default base on a line to `board`, with timings short
// enough for tests (a silent board is found in a fraction of a second).
platform::BridgeTimings ShortTimings();
std::unique_ptr<platform::BridgePort> BridgeOn(std::unique_ptr<ScriptedLine> line);

} // namespace zembrit::test
