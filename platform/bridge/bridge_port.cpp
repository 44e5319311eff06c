#include "platform/bridge/bridge_port.h"

#include "firmware/bridge_protocol.h"
#include "platform/bridge/bridge_frames.h"
#include "platform/hex_text.h"
#include "platform/ports/port_failure_text.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace zembrit::platform {

namespace {

using Clock = std::chrono::steady_clock;

// A request's count is 16 bits: longer transfers go as several requests.
constexpr std::size_t kLongestRequest = 0xFFFF;
// After READY that answered a HELLO, the time in which a second READY (the
// board's own, at its start) may still come and is taken too.
constexpr std::chrono::milliseconds kSecondReady{60};

constexpr std::size_t kDoneSize = 14;
// What one read of the line takes at most: a block's worth, so that the
// line's buffer is emptied in few calls.
constexpr std::size_t kReadChunk = 4096;
constexpr std::size_t kWaitFailedSize = 11;

const char* ErrorText(std::uint8_t code) {
    switch (code) {
    case BRIDGE_ERROR_CHECKSUM:
        return "a frame from the PC arrived damaged";
    case BRIDGE_ERROR_UNKNOWN:
        return "a request it does not know";
    case BRIDGE_ERROR_LENGTH:
        return "a request of the wrong length";
    case BRIDGE_ERROR_OVERRUN:
        return "more data than it could take, or bytes lost on the line";
    case BRIDGE_ERROR_UNEXPECTED:
        return "a request in the middle of a send";
    case BRIDGE_ERROR_ARGUMENT:
        return "a register it does not have";
    default:
        return "an error it gave no name";
    }
}

std::string Seconds(std::chrono::milliseconds time) {
    const auto tenths = (time.count() + 50) / 100;
    return std::to_string(tenths / 10) +
           (tenths % 10 != 0 ? "." + std::to_string(tenths % 10) : "") + " s";
}

} // namespace

int BridgePort::ProtocolVersion() {
    return BRIDGE_PROTOCOL_VERSION;
}

BridgePort::BridgePort(std::unique_ptr<SerialLine> line, std::uint16_t base, BridgeTimings timings)
    : Port(base), line_(std::move(line)), timings_(timings) {
    Open();
}

void BridgePort::Open() {
    const std::string& device = line_->Device();
    const std::string flash = "flash the firmware that comes with this program onto the board "
                              "(docs/bridge.md)";
    const auto start = Clock::now();
    const auto end = start + timings_.opening;
    auto nextHello = start + timings_.hello;
    bool helloSent = false;
    std::size_t stray = 0; // bytes or frames that were no READY
    bridge::FrameReader reader;
    line_->Discard(); // what an earlier program left unread
    while (true) {
        const auto now = Clock::now();
        if (now >= end) {
            break;
        }
        if (now >= nextHello) {
            const auto hello = bridge::EncodeFrame(BRIDGE_HELLO, {});
            line_->Write(hello);
            helloSent = true;
            nextHello = now + timings_.hello;
        }
        std::uint8_t byte = 0;
        if (!NextByte(byte, std::min(nextHello, end))) {
            continue;
        }
        const auto event = reader.Feed(byte);
        if (event == bridge::FrameReader::Event::BadChecksum) {
            ++stray;
            continue;
        }
        if (event != bridge::FrameReader::Event::Frame) {
            continue;
        }
        const auto& frame = reader.Taken();
        if (frame.type != BRIDGE_READY) {
            ++stray;
            continue;
        }
        const std::string_view name(reinterpret_cast<const char*>(frame.payload.data()) +
                                        std::min<std::size_t>(1, frame.payload.size()),
                                    frame.payload.empty() ? 0 : frame.payload.size() - 1);
        if (name != BRIDGE_NAME) {
            throw EBridge(device + " answers, but not as a Zembrit bridge (it calls itself '" +
                          std::string(name) + "'): name the bridge's device, or " + flash);
        }
        version_ = frame.payload[0];
        if (version_ != BRIDGE_PROTOCOL_VERSION) {
            throw EBridge("The bridge on " + device + " speaks protocol version " +
                              std::to_string(version_) + ", this program version " +
                              std::to_string(BRIDGE_PROTOCOL_VERSION) + ": " + flash,
                          version_);
        }
        if (helloSent) {
            // The board's own READY at its start and the answer to a HELLO
            // may both come; the second must not count as a restart later.
            const auto settle = Clock::now() + kSecondReady;
            while (NextByte(byte, settle)) {
                if (reader.Feed(byte) == bridge::FrameReader::Event::Frame &&
                    reader.Taken().type != BRIDGE_READY) {
                    Fault("answered out of turn while opening");
                }
            }
        }
        return;
    }
    stray += reader.Skipped() + (reader.InFrame() ? 1 : 0);
    if (stray == 0) {
        throw EBridge(device + " does not answer as a Zembrit bridge (not a word in " +
                      Seconds(timings_.opening) +
                      "): is it the bridge's device, and is the board flashed with its firmware? "
                      "zembrit-cli ports lists the bridges; docs/bridge.md says how to flash one");
    }
    throw EBridge(device +
                  " answers, but not as a Zembrit bridge (what it sends is no bridge "
                  "frame): name the bridge's device (zembrit-cli ports lists them), "
                  "check the line's speed is free for " +
                  std::to_string(BRIDGE_BAUD) + " baud, or " + flash);
}

bool BridgePort::NextByte(std::uint8_t& byte, Clock::time_point deadline) {
    if (inputAt_ == input_.size()) {
        input_.resize(kReadChunk);
        inputAt_ = 0;
        std::size_t got = 0;
        while (got == 0) {
            const auto now = Clock::now();
            if (now >= deadline) {
                input_.clear();
                return false;
            }
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
            got = line_->Read(input_, left);
        }
        input_.resize(got);
    }
    byte = input_[inputAt_++];
    return true;
}

std::uint8_t BridgePort::RegisterOf(std::uint16_t address) const {
    if (!IsPortRegister(address, Base())) {
        throw EPortAccess(OutsideRangeText(address, Base()));
    }
    return static_cast<std::uint8_t>(address - Base());
}

void BridgePort::Request(std::uint8_t type, std::span<const std::uint8_t> payload) {
    line_->Write(bridge::EncodeFrame(type, payload));
}

BridgePort::Frame BridgePort::Next(std::uint32_t waits) {
    const auto silence = timings_.slack + timings_.perWait * waits;
    bridge::FrameReader reader;
    while (true) {
        std::uint8_t byte = 0;
        if (!NextByte(byte, Clock::now() + silence)) {
            Fault("stopped answering (not a word in " + Seconds(silence) + ")");
        }
        const auto event = reader.Feed(byte);
        if (reader.Skipped() != 0) {
            Fault("sent bytes that are no frame");
        }
        if (event == bridge::FrameReader::Event::BadChecksum) {
            Fault("sent a damaged frame (its checksum is wrong)");
        }
        if (event != bridge::FrameReader::Event::Frame) {
            continue;
        }
        const auto& taken = reader.Taken();
        if (taken.type == BRIDGE_READY) {
            Fault("restarted");
        }
        if (taken.type == BRIDGE_ERROR) {
            Fault(std::string("refused a request: ") +
                  ErrorText(taken.payload.empty() ? 0 : taken.payload[0]));
        }
        return {taken.type, taken.payload};
    }
}

void BridgePort::Expect(const Frame& frame, std::uint8_t type, std::size_t size) const {
    if (frame.type != type || frame.payload.size() < size) {
        Fault("answered out of turn (a frame of type 0x" + ByteHex(frame.type) + " with " +
              std::to_string(frame.payload.size()) + " bytes)");
    }
}

void BridgePort::Fault(const std::string& what) const {
    throw EBridge("The bridge on " + line_->Device() + " " + what +
                  ": check its USB cable and that nothing else uses " + line_->Device() +
                  ", then run the command again");
}

TransferReport BridgePort::Done(const Frame& frame, std::uint32_t before) const {
    Expect(frame, BRIDGE_DONE, kDoneSize);
    const auto& p = frame.payload;
    TransferReport report{before + bridge::LittleEndian(p, 0, 2), bridge::LittleEndian(p, 2, 4),
                          bridge::LittleEndian(p, 6, 4), bridge::LittleEndian(p, 10, 4)};
    return report;
}

void BridgePort::WaitFailed(const Frame& frame, std::uint32_t before) const {
    Expect(frame, BRIDGE_WAIT_FAILED, kWaitFailedSize);
    const auto& p = frame.payload;
    if (p[1] >= kPortRegisters) {
        Fault("named a register it does not have");
    }
    const WaitTimeout wait{static_cast<std::uint16_t>(Base() + p[1]), p[2], p[3] != 0, p[4],
                           static_cast<std::int64_t>(bridge::LittleEndian(p, 5, 4))};
    throw ETransferWait(wait, before + bridge::LittleEndian(p, 9, 2));
}

std::uint8_t BridgePort::Read(std::uint16_t address) {
    const std::array<std::uint8_t, 1> reg{RegisterOf(address)};
    Request(BRIDGE_READ_REG, reg);
    const Frame frame = Next(0);
    Expect(frame, BRIDGE_VALUE, 1);
    return frame.payload[0];
}

void BridgePort::Write(std::uint16_t address, std::uint8_t value) {
    const std::array<std::uint8_t, 2> payload{RegisterOf(address), value};
    Request(BRIDGE_WRITE_REG, payload);
    Expect(Next(0), BRIDGE_DONE, 0);
}

TransferReport BridgePort::Synchronize() {
    Request(BRIDGE_SYNC_LINK);
    const Frame frame = Next(5); // the exchange's five waits
    if (frame.type == BRIDGE_WAIT_FAILED) {
        WaitFailed(frame, 0);
    }
    return Done(frame, 0);
}

void BridgePort::ClearData() {
    Request(BRIDGE_CLEAR);
    Expect(Next(0), BRIDGE_DONE, 0);
}

namespace {
// Adds a part's report to the whole's.
void Add(TransferReport& whole, const TransferReport& part) {
    whole.bytes = part.bytes;
    whole.waits += part.waits;
    whole.reads += part.reads;
    whole.longest = std::max(whole.longest, part.longest);
}
} // namespace

TransferReport BridgePort::Send(std::span<const std::uint8_t> bytes) {
    TransferReport whole;
    std::uint32_t done = 0;
    do {
        const auto part = bytes.subspan(done, std::min(kLongestRequest, bytes.size() - done));
        Add(whole, SendPart(part, done));
        done += static_cast<std::uint32_t>(part.size());
    } while (done < bytes.size());
    return whole;
}

TransferReport BridgePort::SendPart(std::span<const std::uint8_t> bytes, std::uint32_t before) {
    const std::array<std::uint8_t, 2> count{static_cast<std::uint8_t>(bytes.size() & 0xFF),
                                            static_cast<std::uint8_t>(bytes.size() >> 8)};
    Request(BRIDGE_SEND, count);
    // The bytes go in DATA frames of BRIDGE_DATA_MAX bytes, the last the
    // rest, never more frames than the board has granted.
    std::size_t sent = 0;   // bytes
    std::size_t frames = 0; // frames sent
    std::size_t granted = 0;
    std::size_t window = 0; // the first grant: the frames the board has room for
    while (true) {
        while (sent < bytes.size() && frames < granted) {
            const std::size_t n = std::min<std::size_t>(BRIDGE_DATA_MAX, bytes.size() - sent);
            Request(BRIDGE_DATA, bytes.subspan(sent, n));
            sent += n;
            ++frames;
        }
        // Every byte that may still lie in the board's buffer may take a
        // wait before the board speaks again.
        const std::size_t drained = granted > window ? granted - window : 0;
        const std::size_t held = frames > drained ? frames - drained : 0;
        const auto inFlight =
            static_cast<std::uint32_t>(std::min(held * BRIDGE_DATA_MAX, bytes.size()));
        const Frame frame = Next(inFlight + 1);
        if (frame.type == BRIDGE_CREDIT) {
            Expect(frame, BRIDGE_CREDIT, 1);
            const std::size_t more = frame.payload[0];
            if (window == 0) {
                window = more;
            }
            granted += more;
            continue;
        }
        if (frame.type == BRIDGE_WAIT_FAILED) {
            WaitFailed(frame, before);
        }
        return Done(frame, before);
    }
}

TransferReport BridgePort::Receive(std::span<std::uint8_t> dest) {
    TransferReport whole;
    std::uint32_t done = 0;
    do {
        const auto part = dest.subspan(done, std::min(kLongestRequest, dest.size() - done));
        Add(whole, ReceivePart(part, done));
        done += static_cast<std::uint32_t>(part.size());
    } while (done < dest.size());
    return whole;
}

TransferReport BridgePort::ReceivePart(std::span<std::uint8_t> dest, std::uint32_t before) {
    const std::array<std::uint8_t, 2> count{static_cast<std::uint8_t>(dest.size() & 0xFF),
                                            static_cast<std::uint8_t>(dest.size() >> 8)};
    Request(BRIDGE_RECEIVE, count);
    // A DATA frame's bytes are kept until the next frame says how many of
    // them are data: after a failed wait, its rest is filling.
    std::vector<std::uint8_t> held;
    std::size_t stored = 0;
    const auto store = [&](std::size_t upTo) {
        const std::size_t n = std::min(held.size(), upTo > stored ? upTo - stored : 0);
        std::copy_n(held.begin(), n, dest.begin() + static_cast<std::ptrdiff_t>(stored));
        stored += n;
        held.clear();
    };
    while (true) {
        // Each byte to come takes the two waits of its nibbles.
        const Frame frame = Next(2);
        if (frame.type == BRIDGE_DATA) {
            store(dest.size());
            if (frame.payload.size() > dest.size() - stored) {
                Fault("sent more bytes than were asked for");
            }
            held = frame.payload;
            continue;
        }
        if (frame.type == BRIDGE_WAIT_FAILED) {
            Expect(frame, BRIDGE_WAIT_FAILED, kWaitFailedSize);
            store(bridge::LittleEndian(frame.payload, 9, 2));
            WaitFailed(frame, before);
        }
        store(dest.size());
        const TransferReport report = Done(frame, before);
        if (stored != dest.size() || report.bytes != before + dest.size()) {
            Fault("ended a receive of " + std::to_string(dest.size()) + " bytes after " +
                  std::to_string(stored));
        }
        return report;
    }
}

std::unique_ptr<BridgePort> OpenBridgePort(const std::string& device, std::uint16_t base,
                                           BridgeTimings timings) {
    return std::make_unique<BridgePort>(OpenSerialLine(device, BRIDGE_BAUD), base, timings);
}

} // namespace zembrit::platform
