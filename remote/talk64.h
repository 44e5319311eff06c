// TTalk64: the parallel-port link to the remote unit.
//
// Moves bytes by handshakes on the port's three registers (data at PortBase,
// status at PortBase + 1, control at PortBase + 2). Each wait is a loop of
// port reads that gives up after a number of reads and raises EPortTimeout.
// Every access goes through ReadPort and WritePort, and those through the
// port the link was given when it was made; a port that runs whole transfers
// itself (platform/ports/port_transfers.h, the bridge) is handed the synchronising
// exchange, each send, receive and clearing of the data lines instead, with
// the same steps told to the observer and the same failures.
#pragma once

#include "platform/ports/port.h"
#include "platform/ports/port_observer.h"
#include "platform/ports/port_transfers.h"

#include <cstdint>
#include <span>

namespace zembrit {

inline constexpr std::uint16_t DefaultPortBase = platform::kDefaultPortBase; // 888, 0x378
inline constexpr std::int32_t PortWaitLimit = 800000;

class TTalk64 {
public:
    // Create: binds the link to the port of the machine that a test installed
    // for its scope (platform::ChosenMachine) and to its observer, if any;
    // touches no port. With
    // TRemote64's nullary constructor the one reader of that choice: the
    // program's own paths hand their machine to the constructor below, and
    // this one serves code written to the argument-free Create. Raises
    // platform Exception "No port has been selected" when none is installed.
    TTalk64();
    // A link on `port`, at the port's base, telling `observer` (if any) each
    // step; both outlive the link.
    explicit TTalk64(platform::Port& port, platform::PortObserver* observer = nullptr);

    // I/O address of the data register: the port's base, fixed for the life
    // of the link.
    const std::uint16_t PortBase;

    std::uint8_t ReadPort(std::uint16_t Port);
    void WritePort(std::uint16_t Port, std::uint8_t Value);

    // Read Port until a bit of Mask reads 1 (WaitForSet) or every bit of Mask
    // reads 0 (WaitForClear). A positive Limit allows at most Limit reads, 0
    // waits without end, a negative Limit raises at once without a read.
    void WaitForSet(std::uint16_t Port, std::uint8_t Mask, std::int32_t Limit);
    void WaitForClear(std::uint16_t Port, std::uint8_t Mask, std::int32_t Limit);

    void ClearData();
    void Synchronize();

    // Transfer Source[0..Count-1] / Dest[0..Count-1]. A Count of 0 or less
    // transfers nothing; a Count beyond the span raises ERangeError before
    // any port access.
    void SendBytes(std::span<const std::uint8_t> Source, std::int32_t Count);
    void ReceiveBytes(std::span<std::uint8_t> Dest, std::int32_t Count);

    // --- For an observer; without one, nothing below costs an access. ----
    // How SendBytes and ReceiveBytes name each byte to the observer: "<what>
    // k" (k from 1; " of Count" with ofCount), the last one `last` when
    // given; with numbered off, `what` once before the first byte; with no
    // `what`, nothing.
    struct ByteSteps {
        const char* what = nullptr;
        bool numbered = true;
        bool ofCount = false;
        const char* last = nullptr;
    };
    void NameBytes(const ByteSteps& steps) { byteSteps_ = steps; }
    // Tells the observer, if any, the step that follows.
    void Announce(const platform::Step& step) {
        if (observer_) {
            observer_->OnStep(step);
        }
    }
    platform::PortObserver* Observer() const { return observer_; }

private:
    void AnnounceByte(std::int32_t index, std::int32_t count);
    // WaitForSet (wantSet) and WaitForClear.
    void WaitFor(std::uint16_t Port, std::uint8_t Mask, bool wantSet, std::int32_t Limit);
    // A wait of the port's own transfer of `count` bytes ran out: the byte
    // it stopped at and the wait go to the observer, as the link's own wait
    // would tell them, then EPortTimeout.
    [[noreturn]] void TransferRanOut(const platform::ETransferWait& failure, std::int32_t count);
    [[noreturn]] void TimedOut(std::uint16_t Port, std::uint8_t Mask, bool wantSet,
                               std::uint8_t last, std::int32_t Limit);

    platform::Port& port_;
    platform::PortObserver* observer_;
    ByteSteps byteSteps_;

    std::uint16_t DataPort() const { return PortBase; }
    std::uint16_t StatusPort() const { return static_cast<std::uint16_t>(PortBase + 1); }
    std::uint16_t ControlPort() const { return static_cast<std::uint16_t>(PortBase + 2); }
};

} // namespace zembrit
