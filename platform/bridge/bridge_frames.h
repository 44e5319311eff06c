// The frames of the bridge's serial line (firmware/bridge_protocol.h gives
// the layout and the numbers): building one, and reading them out of the
// byte stream that arrives.
//
// A frame: the sync byte, its type, its length (0 to 255), that many payload
// bytes, then a CRC-8 (polynomial 0x07, initial 0, no reflection) over type,
// length and payload.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zembrit::platform::bridge {

// The CRC-8 of `bytes` after `crc`.
std::uint8_t Crc8(std::span<const std::uint8_t> bytes, std::uint8_t crc = 0);

struct Frame {
    std::uint8_t type = 0;
    std::vector<std::uint8_t> payload;
};

// The bytes of a frame of `type` with `payload` (at most 255 bytes).
std::vector<std::uint8_t> EncodeFrame(std::uint8_t type, std::span<const std::uint8_t> payload);

// Little-endian numbers of a payload, from `offset` on; 0 for bytes beyond it.
std::uint32_t LittleEndian(std::span<const std::uint8_t> payload, std::size_t offset,
                           std::size_t size);

// Reads frames out of a byte stream, one byte at a time. Bytes before a sync
// byte are skipped and counted; a frame whose CRC does not match is
// reported, and the reader then looks for the next sync byte.
class FrameReader {
public:
    enum class Event { None, Frame, BadChecksum };

    // Takes the next byte of the stream. Event::Frame: Taken() holds the
    // frame just completed.
    Event Feed(std::uint8_t byte);
    const Frame& Taken() const { return frame_; }

    // Bytes skipped outside frames so far.
    std::size_t Skipped() const { return skipped_; }
    // True while a frame has begun and is not complete.
    bool InFrame() const { return state_ != State::Sync; }

private:
    enum class State { Sync, Type, Length, Payload, Crc };
    State state_ = State::Sync;
    Frame frame_;
    std::size_t length_ = 0;
    std::uint8_t crc_ = 0;
    std::size_t skipped_ = 0;
};

} // namespace zembrit::platform::bridge
