/*
 * Packs requests into frames with a CRC, sends them over a raw pty and reads the answers back byte
 * by byte. Each request method sends its frame and then reads on the same thread until its answer
 * is there, so requests run strictly one after another. An answer left unread would be taken for
 * the answer to the next request. Bytes that arrive early wait in pending_ between calls.
 */
#include "tests/bridge/bridge_client.h"

extern "C" {
#include "firmware/bridge_protocol.h"
}

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace zembrit::bridge_test {

namespace {
// A guard against a hang, not a measure: the simulated board answers in far
// less, even on a loaded machine.
constexpr int kGuardMs = 120000;

// Low byte first: 34 12 gives 0x1234. The at() calls make a payload that is too short throw
// instead of reading past its end.
std::uint16_t U16(const std::vector<std::uint8_t>& p, std::size_t at) {
    return static_cast<std::uint16_t>(p.at(at) | p.at(at + 1) << 8);
}
std::uint32_t U32(const std::vector<std::uint8_t>& p, std::size_t at) {
    return U16(p, at) | static_cast<std::uint32_t>(U16(p, at + 2)) << 16;
}
// These types end a transfer; CollectFinal and Send read on until one of them comes.
bool IsFinal(std::uint8_t type) {
    return type == BRIDGE_DONE || type == BRIDGE_VALUE || type == BRIDGE_WAIT_FAILED ||
           type == BRIDGE_ERROR;
}
} // namespace

Done Outcome::done() const {
    // The 14 bytes are one 16-bit and three 32-bit fields: 2 + 3 * 4. The size check comes first,
    // so a DONE of another length is refused.
    if (final.type != BRIDGE_DONE || final.payload.size() != 14) {
        throw std::runtime_error("not a DONE with statistics: type " + std::to_string(final.type));
    }
    return {U16(final.payload, 0), U32(final.payload, 2), U32(final.payload, 6),
            U32(final.payload, 10)};
}

WaitFailed Outcome::failed() const {
    // Five single bytes, a 32-bit and a 16-bit number make 11, which also makes the plain indexing
    // below valid.
    if (final.type != BRIDGE_WAIT_FAILED || final.payload.size() != 11) {
        throw std::runtime_error("not a WAIT_FAILED: type " + std::to_string(final.type));
    }
    const auto& p = final.payload;
    return {p[0], p[1], p[2], p[3], p[4], U32(p, 5), U16(p, 9)};
}

std::uint8_t Crc8(std::span<const std::uint8_t> bytes) {
    std::uint8_t crc = 0;
    for (std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int i = 0; i < 8; ++i) {
            // The top bit decides whether the polynomial 0x07 is mixed in after the shift. A
            // single byte 01 moves up to 80 in seven steps, and the eighth turns it into 07.
            crc = static_cast<std::uint8_t>((crc & 0x80) ? (crc << 1) ^ 0x07 : crc << 1);
        }
    }
    return crc;
}

std::vector<std::uint8_t> EncodeFrame(std::uint8_t type, std::span<const std::uint8_t> payload) {
    std::vector<std::uint8_t> frame;
    frame.reserve(payload.size() + 4);
    frame.push_back(BRIDGE_SYNC);
    frame.push_back(type);
    // The length has one byte, so a payload may hold at most 255 bytes.
    frame.push_back(static_cast<std::uint8_t>(payload.size()));
    for (std::uint8_t byte : payload) {
        frame.push_back(byte);
    }
    // The CRC covers type, length and payload but not the sync byte; ReadFrame checks the same
    // range.
    frame.push_back(Crc8(std::span(frame).subspan(1)));
    return frame;
}

BridgeClient::BridgeClient(const std::string& pty) {
    // O_NOCTTY keeps the pty from becoming the test process's controlling terminal.
    fd_ = ::open(pty.c_str(), O_RDWR | O_NOCTTY);
    if (fd_ < 0) {
        throw std::runtime_error(pty + ": " + std::strerror(errno));
    }
    // Raw mode is needed because frames are binary: otherwise the terminal layer could echo bytes,
    // translate line ends or act on control characters.
    termios tio{};
    if (::tcgetattr(fd_, &tio) != 0) {
        throw std::runtime_error(pty + ": tcgetattr: " + std::strerror(errno));
    }
    ::cfmakeraw(&tio);
    if (::tcsetattr(fd_, TCSANOW, &tio) != 0) {
        throw std::runtime_error(pty + ": tcsetattr: " + std::strerror(errno));
    }
}

BridgeClient::~BridgeClient() {
    ::close(fd_);
}

void BridgeClient::Write(std::span<const std::uint8_t> bytes) {
    // A write may take only part of the bytes, so the rest goes round again. After EINTR nothing
    // has been taken and the same bytes are tried once more.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno != EINTR) {
            throw std::runtime_error(std::string("write to the pty: ") + std::strerror(errno));
        }
        if (n > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(n));
        }
    }
}

void BridgeClient::SendFrame(std::uint8_t type, std::span<const std::uint8_t> payload) {
    Write(EncodeFrame(type, payload));
}

// Only polls, so the byte stays there for a later ReadFrame. Bytes already in pending_ are not
// considered.
bool BridgeClient::AnyByteWithin(std::chrono::milliseconds wait) {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, static_cast<int>(wait.count())) > 0;
}

std::uint8_t BridgeClient::ReadByte() {
    if (pending_.empty()) {
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, kGuardMs);
        if (ready <= 0) {
            throw std::runtime_error("no answer from the simulated board");
        }
        std::uint8_t buffer[4096];
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0) {
            throw std::runtime_error("the simulated board's pty is closed");
        }
        pending_.assign(buffer, buffer + n);
        // Stored backwards so that pop_back hands the bytes out in order of arrival: 01 02 03 is
        // kept as 03 02 01.
        std::reverse(pending_.begin(), pending_.end());
    }
    const std::uint8_t byte = pending_.back();
    pending_.pop_back();
    return byte;
}

Frame BridgeClient::ReadFrame() {
    // Drops everything before a sync byte. Inside a frame the length counts the bytes, so a
    // payload may contain the sync value.
    while (ReadByte() != BRIDGE_SYNC) {
    }
    Frame frame;
    frame.type = ReadByte();
    const std::uint8_t length = ReadByte();
    std::vector<std::uint8_t> covered{frame.type, length};
    for (int i = 0; i < length; ++i) {
        frame.payload.push_back(ReadByte());
    }
    covered.insert(covered.end(), frame.payload.begin(), frame.payload.end());
    if (ReadByte() != Crc8(covered)) {
        throw std::runtime_error("a frame with a wrong CRC, type " + std::to_string(frame.type));
    }
    return frame;
}

Outcome BridgeClient::CollectFinal() {
    Outcome outcome;
    // Frames that are neither DATA nor final are passed over here.
    for (;;) {
        Frame frame = ReadFrame();
        if (frame.type == BRIDGE_DATA) {
            outcome.data.insert(outcome.data.end(), frame.payload.begin(), frame.payload.end());
        } else if (IsFinal(frame.type)) {
            outcome.final = std::move(frame);
            break;
        }
    }
    // After a failed wait the count in the report, not the number of bytes that arrived, decides
    // how much data is kept.
    if (outcome.final.type == BRIDGE_WAIT_FAILED) {
        outcome.data.resize(outcome.failed().bytes); // the filling of the last frame is no data
    }
    return outcome;
}

Frame BridgeClient::Hello() {
    SendFrame(BRIDGE_HELLO);
    return ReadFrame();
}

Outcome BridgeClient::Sync() {
    SendFrame(BRIDGE_SYNC_LINK);
    return CollectFinal();
}

Outcome BridgeClient::Send(std::span<const std::uint8_t> bytes) {
    // The count travels as 16 bits, low byte first, so 300 bytes are announced as 2C 01. A block
    // must not exceed 65535 bytes.
    const auto count = static_cast<std::uint16_t>(bytes.size());
    const std::uint8_t request[2] = {static_cast<std::uint8_t>(count),
                                     static_cast<std::uint8_t>(count >> 8)};
    SendFrame(BRIDGE_SEND, request);
    for (;;) {
        Frame frame = ReadFrame();
        if (frame.type == BRIDGE_CREDIT) {
            // A credit's first byte is the number of DATA frames that may follow. With a credit of
            // 2, two frames of at most BRIDGE_DATA_MAX bytes go out, then the loop waits for the
            // next frame. Credit left over once the bytes are gone is not kept.
            for (int i = 0; i < frame.payload.at(0) && !bytes.empty(); ++i) {
                const std::size_t n = std::min<std::size_t>(bytes.size(), BRIDGE_DATA_MAX);
                SendFrame(BRIDGE_DATA, bytes.first(n));
                bytes = bytes.subspan(n);
            }
        } else if (IsFinal(frame.type)) {
            // A final frame ends the sending even when bytes are still left, as after a failed
            // wait.
            return {{}, std::move(frame)};
        }
    }
}

Outcome BridgeClient::Receive(std::uint16_t count) {
    const std::uint8_t request[2] = {static_cast<std::uint8_t>(count),
                                     static_cast<std::uint8_t>(count >> 8)};
    SendFrame(BRIDGE_RECEIVE, request);
    return CollectFinal();
}

Frame BridgeClient::Clear() {
    SendFrame(BRIDGE_CLEAR);
    return ReadFrame();
}

Frame BridgeClient::ReadRegister(std::uint8_t reg) {
    // The span points at the parameter itself, which lives until SendFrame has written the frame.
    SendFrame(BRIDGE_READ_REG, std::span(&reg, 1));
    return ReadFrame();
}

Frame BridgeClient::WriteRegister(std::uint8_t reg, std::uint8_t value) {
    const std::uint8_t request[2] = {reg, value};
    SendFrame(BRIDGE_WRITE_REG, request);
    return ReadFrame();
}

} // namespace zembrit::bridge_test
