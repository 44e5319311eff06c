// The port on a Zembrit bridge: a board at the cable's end that drives the
// parallel-port lines itself and talks to the PC over a serial line
// (firmware/bridge_protocol.h). A single register access is one request
// (READ_REG, WRITE_REG); the link's whole transfers are one request each
// (PortTransfers), streamed, so a read of a block costs no round trip per
// byte. The registers are served at the base the port was made for, as on a
// PC port, so everything above sees the same three addresses.
//
// Opening: an Arduino resets when its serial line is opened, and its
// firmware says READY when it starts. The port waits for that word, and
// after a short silence asks for it with HELLO, again and again, until the
// opening time is over; it then checks the board's name and protocol
// version. A device that says nothing, says something else or speaks
// another version is refused with EBridge, before any transfer.
//
// Faults of the bridge itself (it stops answering, restarts, sends a damaged
// frame or refuses a request) raise EBridge, naming the device and what to
// do. A wall-clock guard ends every wait for the board; it allows for every
// wait that the board may still run before it must speak (each of the
// board's waits gives up after the link's count of reads, about 0.5 s on
// the board), so it never fires before the board's own count would. The
// far end's faults come back as the waits of the link's own steps
// (ETransferWait).
#pragma once

#include "platform/bridge/serial_line.h"
#include "platform/exception.h"
#include "platform/ports/port.h"
#include "platform/ports/port_transfers.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zembrit::platform {

// The bridge refused at opening, or failed during a request.
class EBridge : public EPortAccess {
public:
    explicit EBridge(std::string message, int version = 0)
        : EPortAccess(std::move(message)), version_(version) {}
    // The protocol version of a bridge refused for speaking another one, or 0.
    int Version() const { return version_; }

private:
    int version_;
};

struct BridgeTimings {
    // Silence after which HELLO is sent (again) while opening.
    std::chrono::milliseconds hello{250};
    // The whole opening: READY must have come by then.
    std::chrono::milliseconds opening{3000};
    // Room for any answer beyond the board's waits: the line, the board's
    // own work, the system's scheduling.
    std::chrono::milliseconds slack{1500};
    // The longest one wait of the board may take, with room (the board
    // gives up after the link's count of reads, about 0.5 s).
    std::chrono::milliseconds perWait{1000};
};

class BridgePort : public Port, private PortTransfers {
public:
    // Opens the bridge on `line`: waits for READY and checks it. Raises
    // EBridge when the device is no bridge of this protocol version.
    BridgePort(std::unique_ptr<SerialLine> line, std::uint16_t base, BridgeTimings timings = {});

    // The protocol version this program speaks.
    static int ProtocolVersion();

    const std::string& Device() const { return line_->Device(); }
    // The protocol version that the board's firmware said it speaks.
    int Version() const { return version_; }

    // READ_REG and WRITE_REG of the register at `address`; an address
    // outside the three registers is refused as every port refuses it.
    std::uint8_t Read(std::uint16_t address) override;
    void Write(std::uint16_t address, std::uint8_t value) override;

    PortTransfers* Transfers() override { return this; }

private:
    struct Frame {
        std::uint8_t type = 0;
        std::vector<std::uint8_t> payload;
    };

    TransferReport Synchronize() override;
    TransferReport Send(std::span<const std::uint8_t> bytes) override;
    TransferReport Receive(std::span<std::uint8_t> dest) override;
    void ClearData() override;

    void Open();
    TransferReport SendPart(std::span<const std::uint8_t> bytes, std::uint32_t before);
    TransferReport ReceivePart(std::span<std::uint8_t> dest, std::uint32_t before);
    std::uint8_t RegisterOf(std::uint16_t address) const;

    void Request(std::uint8_t type, std::span<const std::uint8_t> payload = {});
    // The next frame from the board, allowing `waits` waits of the board
    // before it speaks. READY (a restart), ERROR, a damaged frame and
    // silence raise EBridge.
    Frame Next(std::uint32_t waits);
    // The next byte from the board, or none by `deadline`.
    bool NextByte(std::uint8_t& byte, std::chrono::steady_clock::time_point deadline);
    // Raises EBridge unless `frame` has `type` and at least `size` payload bytes.
    void Expect(const Frame& frame, std::uint8_t type, std::size_t size) const;
    TransferReport Done(const Frame& frame, std::uint32_t before) const;
    [[noreturn]] void WaitFailed(const Frame& frame, std::uint32_t before) const;
    [[noreturn]] void Fault(const std::string& what) const;

    std::unique_ptr<SerialLine> line_;
    BridgeTimings timings_;
    int version_ = 0;
    std::vector<std::uint8_t> input_;
    std::size_t inputAt_ = 0;
};

// Opens `device` at the bridge's line speed and the bridge on it.
std::unique_ptr<BridgePort> OpenBridgePort(const std::string& device, std::uint16_t base,
                                           BridgeTimings timings = {});

} // namespace zembrit::platform
