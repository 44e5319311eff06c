#include "remote/talk64.h"

#include "platform/machine.h"
#include "remote/errors.h"

#include <string>

namespace zembrit {

namespace {
// Control register bits.
constexpr std::uint8_t kStrobe = 0x01;
constexpr std::uint8_t kAutoFeed = 0x02; // remote's acknowledge while sending
constexpr std::uint8_t kSelectIn = 0x08; // remote's acknowledge while synchronising
// Status register bit: the remote's handshake while receiving.
constexpr std::uint8_t kBusy = 0x80;

constexpr std::uint8_t kControlIdle = 0x04;     // nINIT set
constexpr std::uint8_t kControlAnnounce = 0x00; // nINIT cleared
constexpr std::uint8_t kControlStrobe = 0x05;   // nINIT and STROBE set

void CheckCount(std::int32_t count, std::size_t size) {
    if (count > 0 && static_cast<std::size_t>(count) > size) {
        throw ERangeError("Transfer of " + std::to_string(count) +
                          " bytes does not fit a buffer of " + std::to_string(size) + " bytes");
    }
}
} // namespace

TTalk64::TTalk64() : TTalk64(platform::ChosenMachine().GetPort()) {}

TTalk64::TTalk64(platform::Port& port) : PortBase(port.Base()), port_(port) {}

std::uint8_t TTalk64::ReadPort(std::uint16_t Port) {
    return port_.Read(Port);
}

void TTalk64::WritePort(std::uint16_t Port, std::uint8_t Value) {
    port_.Write(Port, Value);
}

void TTalk64::WaitForSet(std::uint16_t Port, std::uint8_t Mask, std::int32_t Limit) {
    std::int32_t n = Limit == 0 ? 1 : Limit;
    while (n > 0) {
        if ((ReadPort(Port) & Mask) != 0) {
            return;
        }
        if (Limit != 0) {
            --n;
        }
    }
    throw EPortTimeout(kWaitFailedMessage);
}

void TTalk64::WaitForClear(std::uint16_t Port, std::uint8_t Mask, std::int32_t Limit) {
    std::int32_t n = Limit == 0 ? 1 : Limit;
    while (n > 0) {
        if ((ReadPort(Port) & Mask) == 0) {
            return;
        }
        if (Limit != 0) {
            --n;
        }
    }
    throw EPortTimeout(kWaitFailedMessage);
}

void TTalk64::ClearData() {
    WritePort(DataPort(), 0x00);
}

void TTalk64::Synchronize() {
    WritePort(DataPort(), 0x00);
    WritePort(ControlPort(), kControlIdle);
    WaitForClear(ControlPort(), kSelectIn, PortWaitLimit);
    for (std::uint8_t byte : {std::uint8_t{0xAA}, std::uint8_t{0x55}}) {
        WritePort(DataPort(), byte);
        WritePort(ControlPort(), kControlAnnounce);
        WaitForSet(ControlPort(), kSelectIn, PortWaitLimit);
        WritePort(ControlPort(), kControlIdle);
        WaitForClear(ControlPort(), kSelectIn, PortWaitLimit);
    }
}

void TTalk64::SendBytes(std::span<const std::uint8_t> Source, std::int32_t Count) {
    CheckCount(Count, Source.size());
    bool phase = (ReadPort(ControlPort()) & kStrobe) != 0;
    for (std::int32_t i = 0; i < Count; ++i) {
        if (!phase) {
            WaitForClear(ControlPort(), kAutoFeed, PortWaitLimit);
            WritePort(DataPort(), Source[static_cast<std::size_t>(i)]);
            WritePort(ControlPort(), kControlStrobe);
        } else {
            WaitForSet(ControlPort(), kAutoFeed, PortWaitLimit);
            WritePort(DataPort(), Source[static_cast<std::size_t>(i)]);
            WritePort(ControlPort(), kControlIdle);
        }
        phase = !phase;
    }
}

void TTalk64::ReceiveBytes(std::span<std::uint8_t> Dest, std::int32_t Count) {
    CheckCount(Count, Dest.size());
    WritePort(DataPort(), 0x80);
    for (std::int32_t i = 0; i < Count; ++i) {
        WaitForSet(StatusPort(), kBusy, PortWaitLimit);
        const std::uint8_t low = (ReadPort(StatusPort()) >> 3) & 0x0F;
        WritePort(DataPort(), 0x00);
        WaitForClear(StatusPort(), kBusy, PortWaitLimit);
        const std::uint8_t high = (ReadPort(StatusPort()) << 1) & 0xF0;
        Dest[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(high | low);
        WritePort(DataPort(), 0x80);
    }
}

} // namespace zembrit
