// TRemote64: the command protocol of the remote unit's resident handler.
//
// One object serves one command and is then released, with its link:
//   print: Create, Reset, PrintAt, release
//   read:  Create, Reset, ReadMemory, release
//   NT:    Create, EnableNTPortAccess, release (no port access)
// Every frame is staged in Buffer from index 0; no frame allocates.
#pragma once

#include "platform/machine.h"
#include "remote/talk64.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace zembrit {

// The device of the Windows NT port-access driver GIVEIO.SYS.
inline constexpr char kGiveIoDevice[] = "\\\\.\\giveio";

inline constexpr std::array<std::uint8_t, 4> CommandSignature{0x47, 0x44, 0x36, 0x45}; // "GD6E"
inline constexpr std::uint8_t CmdPrint = 0x50;
inline constexpr std::uint8_t CmdRead = 0x52;
inline constexpr std::uint8_t AckPrint = 0xA3;
inline constexpr std::uint8_t AckRead = 0xA0;
inline constexpr std::uint8_t TextEnd = 0xFF;

inline constexpr std::uint32_t PrintAckPauseMs = 10;
inline constexpr std::uint32_t ReadAckPauseMs = 500;

inline constexpr std::size_t RemoteBufferSize = 32768;
// The longest text whose frame (text and end byte) fits Buffer.
inline constexpr std::size_t MaxPrintTextLength = RemoteBufferSize - 1;

class TRemote64 {
public:
    // Create: makes the link on the machine that a test installed for its
    // scope (platform::ChosenMachine: its port and base, its pause and device
    // opener). Touches no port. With TTalk64's nullary constructor the one
    // reader of that choice; the program's own paths hand their machine to
    // the constructor below, and no start-up installs one. Raises platform
    // Exception "No port has been selected" when none is installed.
    TRemote64();
    // The same on `machine`, which outlives the object: what every command
    // of the program uses.
    explicit TRemote64(platform::Machine& machine);
    static std::unique_ptr<TRemote64> Create() { return std::make_unique<TRemote64>(); }

    TRemote64(const TRemote64&) = delete;
    TRemote64& operator=(const TRemote64&) = delete;
    // Release: the link goes with the object; the machine's observer, if
    // any, hears that the exchange is over.
    ~TRemote64();

    // Opens the Windows NT port-access device "\\.\giveio" and keeps it open.
    // Touches no port and reports nothing.
    void EnableNTPortAccess();

    // Synchronises the link with the remote unit.
    void Reset();

    // Sends the command frame: the signature, then the command byte.
    void SendCommand(std::uint8_t command);

    // Raises ERangeError when Text is longer than MaxPrintTextLength, as
    // PrintAt does; lets a caller refuse such a text before any traffic.
    static void CheckTextLength(std::string_view Text);
    // The same for a text of Length characters.
    static void CheckTextLength(std::uint64_t Length);

    // Shows Text at X, Y on the remote screen. A text longer than
    // MaxPrintTextLength is refused with ERangeError before anything is sent.
    void PrintAt(std::string_view Text, std::uint8_t X, std::uint8_t Y);

    // Receives Length bytes from remote address Address into Dest[0..Length-1].
    // A Length beyond Dest's size is refused with ERangeError before anything
    // is sent. A wrong acknowledgement leaves Dest untouched.
    void ReadMemory(std::span<std::uint8_t> Dest, std::uint16_t Address, std::uint16_t Length);

    const std::unique_ptr<TTalk64> Link;
    std::array<std::uint8_t, RemoteBufferSize> Buffer{};

private:
    // The machine's pause, announced to the observer.
    void Pause(std::uint32_t milliseconds);
    // Announces the acknowledgement; its accesses are not named byte by byte.
    void ReceiveAcknowledgement();

    platform::Machine& machine_;
};

} // namespace zembrit
