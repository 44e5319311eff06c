// The lines of the parallel port that the link uses, who drives each, and
// what each one means in the exchange. The link's handshakes are written
// with these masks; `zembrit-cli lines` names the lines from this table.
#pragma once

#include <array>
#include <cstdint>

namespace zembrit {

// The registers from the port's base on.
enum class PortRegister { Data = 0, Status = 1, Control = 2 };
const char* PortRegisterName(PortRegister reg);

namespace lines {
// Control register.
inline constexpr std::uint8_t kStrobe = 0x01;   // PC: toggles for each byte sent
inline constexpr std::uint8_t kAutoFeed = 0x02; // remote unit: follows STROBE
inline constexpr std::uint8_t kInit = 0x04;     // PC: 0 announces a synchronising byte
inline constexpr std::uint8_t kSelectIn = 0x08; // remote unit: acknowledges it
// Status register.
inline constexpr std::uint8_t kNibble = 0x78; // remote unit: four bits of a byte
inline constexpr std::uint8_t kBusy = 0x80;   // remote unit: its handshake while sending
// Data register.
inline constexpr std::uint8_t kDataAll = 0xFF; // PC: the byte sent
inline constexpr std::uint8_t kData7 = 0x80;   // PC: its handshake while receiving
} // namespace lines

enum class LineDriver { Pc, RemoteUnit };

struct PortLine {
    PortRegister reg;
    std::uint8_t mask;
    const char* name;
    LineDriver driver;
    const char* role;
};

inline constexpr std::array<PortLine, 8> kLinkLines{{
    {PortRegister::Data, lines::kDataAll, "D0-D7", LineDriver::Pc,
     "the byte sent: synchronising bytes, frames, text"},
    {PortRegister::Data, lines::kData7, "D7", LineDriver::Pc,
     "while receiving, the PC's handshake: 1 asks for the low nibble, 0 for the high"},
    {PortRegister::Status, lines::kBusy, "BUSY", LineDriver::RemoteUnit,
     "while sending, the remote unit's handshake: 1 with the low nibble, 0 with the high"},
    {PortRegister::Status, lines::kNibble, "S3-S6", LineDriver::RemoteUnit,
     "four bits of the byte the remote unit sends"},
    {PortRegister::Control, lines::kStrobe, "STROBE", LineDriver::Pc,
     "toggles for each byte the PC sends"},
    {PortRegister::Control, lines::kAutoFeed, "AUTOFEED", LineDriver::RemoteUnit,
     "follows STROBE: the remote unit took the byte"},
    {PortRegister::Control, lines::kInit, "nINIT", LineDriver::Pc,
     "1 idle, 0 announces a synchronising byte"},
    {PortRegister::Control, lines::kSelectIn, "SELECTIN", LineDriver::RemoteUnit,
     "acknowledges a synchronising byte"},
}};

} // namespace zembrit
