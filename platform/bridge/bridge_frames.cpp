#include "platform/bridge/bridge_frames.h"

#include "firmware/bridge_protocol.h"

#include <algorithm>
#include <stdexcept>

namespace zembrit::platform::bridge {

namespace {
std::uint8_t CrcStep(std::uint8_t crc, std::uint8_t byte) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) {
        crc = static_cast<std::uint8_t>((crc & 0x80) != 0 ? (crc << 1) ^ 0x07 : crc << 1);
    }
    return crc;
}
} // namespace

std::uint8_t Crc8(std::span<const std::uint8_t> bytes, std::uint8_t crc) {
    for (const std::uint8_t byte : bytes) {
        crc = CrcStep(crc, byte);
    }
    return crc;
}

std::vector<std::uint8_t> EncodeFrame(std::uint8_t type, std::span<const std::uint8_t> payload) {
    if (payload.size() > BRIDGE_PAYLOAD_MAX) {
        throw std::length_error("a bridge frame holds at most 255 payload bytes");
    }
    std::vector<std::uint8_t> bytes(payload.size() + 4);
    bytes[0] = BRIDGE_SYNC;
    bytes[1] = type;
    bytes[2] = static_cast<std::uint8_t>(payload.size());
    std::copy(payload.begin(), payload.end(), bytes.begin() + 3);
    bytes.pop_back();
    bytes.push_back(Crc8(std::span(bytes).subspan(1)));
    return bytes;
}

std::uint32_t LittleEndian(std::span<const std::uint8_t> payload, std::size_t offset,
                           std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;) {
        const std::size_t at = offset + i;
        value = value << 8 | (at < payload.size() ? payload[at] : 0u);
    }
    return value;
}

FrameReader::Event FrameReader::Feed(std::uint8_t byte) {
    switch (state_) {
    case State::Sync:
        if (byte == BRIDGE_SYNC) {
            state_ = State::Type;
        } else {
            ++skipped_;
        }
        return Event::None;
    case State::Type:
        frame_.type = byte;
        frame_.payload.clear();
        crc_ = CrcStep(0, byte);
        state_ = State::Length;
        return Event::None;
    case State::Length:
        length_ = byte;
        crc_ = CrcStep(crc_, byte);
        state_ = length_ == 0 ? State::Crc : State::Payload;
        return Event::None;
    case State::Payload:
        frame_.payload.push_back(byte);
        crc_ = CrcStep(crc_, byte);
        if (frame_.payload.size() == length_) {
            state_ = State::Crc;
        }
        return Event::None;
    case State::Crc:
        state_ = State::Sync;
        return byte == crc_ ? Event::Frame : Event::BadChecksum;
    }
    return Event::None;
}

} // namespace zembrit::platform::bridge
