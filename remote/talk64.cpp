/*
 * Moves bytes over the port by polling handshake lines until they reach the wanted level or the
 * read limit is spent. Where the port offers transfers of its own, the work is handed to them;
 * otherwise the register sequences here run, and on both ways a failed wait ends in EPortTimeout.
 * The send phase is not kept in the object: it is read back from STROBE when a send starts, so
 * consecutive sends continue from the state of the lines. The names set for bytes do persist,
 * until the next NameBytes call.
 */
#include "remote/talk64.h"

#include "platform/machine.h"
#include "platform/ports/port_transfers.h"
#include "remote/errors.h"
#include "remote/port_lines.h"

#include <algorithm>
#include <string>

namespace zembrit {

namespace {
using lines::kAutoFeed;
using lines::kBusy;
using lines::kSelectIn;
using lines::kStrobe;

// These are whole register values, not masks to merge with a read: AUTOFEED and SELECTIN, which
// the remote unit drives, are 0 in all three.
constexpr std::uint8_t kControlIdle = lines::kInit;                    // nINIT set
constexpr std::uint8_t kControlAnnounce = 0x00;                        // nINIT cleared
constexpr std::uint8_t kControlStrobe = lines::kInit | lines::kStrobe; // nINIT and STROBE set

void CheckCount(std::int32_t count, std::size_t size) {
    // The sign is tested first because a negative count converted to size_t would become huge and
    // be refused instead of transferring nothing.
    if (count > 0 && static_cast<std::size_t>(count) > size) {
        throw ERangeError("Transfer of " + std::to_string(count) +
                          " bytes does not fit a buffer of " + std::to_string(size) + " bytes");
    }
}
} // namespace

TTalk64::TTalk64()
    : TTalk64(platform::ChosenMachine().GetPort(), platform::ChosenMachine().Observer()) {}

TTalk64::TTalk64(platform::Port& port, platform::PortObserver* observer)
    : PortBase(port.Base()), port_(port), observer_(observer) {}

// Callers test observer_ first, since it is used here unchecked. With "text byte" numbered, "end
// of text" as last and a count of 3, the steps are text byte 1, text byte 2, end of text.
void TTalk64::AnnounceByte(std::int32_t index, std::int32_t count) {
    if (byteSteps_.what == nullptr) {
        return;
    }
    if (byteSteps_.last != nullptr && index == count - 1) {
        observer_->OnStep({byteSteps_.last});
    } else if (!byteSteps_.numbered) {
        if (index == 0) {
            observer_->OnStep({byteSteps_.what});
        }
    } else {
        observer_->OnStep({byteSteps_.what, index + 1, byteSteps_.ofCount ? count : -1});
    }
}

void TTalk64::TimedOut(std::uint16_t Port, std::uint8_t Mask, bool wantSet, std::uint8_t last,
                       std::int32_t Limit) {
    if (observer_) {
        // A negative limit is reported as 0 reads, with 0 as the last value because the port was
        // not read.
        observer_->OnWaitTimeout({Port, Mask, wantSet, last, Limit > 0 ? Limit : 0});
    }
    throw EPortTimeout(kWaitFailedMessage);
}

std::uint8_t TTalk64::ReadPort(std::uint16_t Port) {
    return port_.Read(Port);
}

void TTalk64::WritePort(std::uint16_t Port, std::uint8_t Value) {
    port_.Write(Port, Value);
}

void TTalk64::WaitForSet(std::uint16_t Port, std::uint8_t Mask, std::int32_t Limit) {
    WaitFor(Port, Mask, true, Limit);
}

void TTalk64::WaitForClear(std::uint16_t Port, std::uint8_t Mask, std::int32_t Limit) {
    WaitFor(Port, Mask, false, Limit);
}

void TTalk64::WaitFor(std::uint16_t Port, std::uint8_t Mask, bool wantSet, std::int32_t Limit) {
    // A limit of 0 starts the counter at 1 and never lowers it, so the loop ends only on a match.
    // A limit of 3 gives at most three reads, and a negative one skips the loop.
    std::int32_t n = Limit == 0 ? 1 : Limit;
    std::uint8_t last = 0;
    while (n > 0) {
        last = ReadPort(Port);
        if (((last & Mask) != 0) == wantSet) {
            return;
        }
        if (Limit != 0) {
            --n;
        }
    }
    TimedOut(Port, Mask, wantSet, last, Limit);
}

void TTalk64::TransferRanOut(const platform::ETransferWait& failure, std::int32_t count) {
    const auto done = static_cast<std::int32_t>(failure.BytesDone());
    if (observer_) {
        // Byte 0 was announced before the transfer began, so it is not repeated. With count 5 and
        // 2 bytes done, index 2 is announced, the third byte; Synchronize passes a count of 0 and
        // so names none.
        if (done > 0 && done < count) {
            AnnounceByte(done, count); // the byte whose wait ran out
        }
        observer_->OnWaitTimeout(failure.Wait());
    }
    throw EPortTimeout(kWaitFailedMessage);
}

void TTalk64::ClearData() {
    if (auto* transfers = port_.Transfers()) {
        transfers->ClearData();
        return;
    }
    WritePort(DataPort(), 0x00);
}

void TTalk64::Synchronize() {
    if (observer_) {
        observer_->OnStep({"synchronising"});
    }
    if (auto* transfers = port_.Transfers()) {
        try {
            transfers->Synchronize();
        } catch (const platform::ETransferWait& failure) {
            TransferRanOut(failure, 0);
        }
        return;
    }
    // The lines are brought to idle first, and SELECTIN must read 0 before an announcement, or a
    // leftover 1 would pass for its acknowledgement.
    WritePort(DataPort(), 0x00);
    WritePort(ControlPort(), kControlIdle);
    WaitForClear(ControlPort(), kSelectIn, PortWaitLimit);
    // The two bytes are complements, 10101010 and 01010101, so each data line carries both levels.
    // The byte is on the lines before nINIT falls to announce it.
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
    if (observer_ && Count > 0) {
        AnnounceByte(0, Count); // before the strobe's read-back
    }
    if (auto* transfers = port_.Transfers()) {
        try {
            // The clamp turns a negative count into an empty span; converted directly it would
            // exceed the source.
            transfers->Send(Source.first(static_cast<std::size_t>(std::max(Count, 0))));
        } catch (const platform::ETransferWait& failure) {
            TransferRanOut(failure, Count);
        }
        return;
    }
    // Starting from STROBE 0, a five-byte command frame leaves it at 1, so the parameter block
    // after it begins in the other phase. Assuming a fixed start would wait for the wrong AUTOFEED
    // level.
    bool phase = (ReadPort(ControlPort()) & kStrobe) != 0;
    for (std::int32_t i = 0; i < Count; ++i) {
        if (observer_ && i > 0) {
            AnnounceByte(i, Count);
        }
        // AUTOFEED equal to the current STROBE means the previous byte was taken, so the data
        // lines may change. Data is written before STROBE toggles, since the toggle marks it as
        // ready. The last byte's answer is not awaited here but by the next send.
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
    if (auto* transfers = port_.Transfers()) {
        if (observer_ && Count > 0) {
            AnnounceByte(0, Count);
        }
        try {
            transfers->Receive(Dest.first(static_cast<std::size_t>(std::max(Count, 0))));
        } catch (const platform::ETransferWait& failure) {
            TransferRanOut(failure, Count);
        }
        return;
    }
    // D7 at 1 asks for the first low nibble; the end of each round raises it again for the next
    // byte.
    WritePort(DataPort(), lines::kData7);
    for (std::int32_t i = 0; i < Count; ++i) {
        if (observer_) {
            AnnounceByte(i, Count);
        }
        WaitForSet(StatusPort(), kBusy, PortWaitLimit);
        // The nibble sits in status bits 3 to 6. For 0xA3, status 0x98 gives the low nibble 3;
        // then status 0x50, with BUSY at 0, shifts left by one to 0xA0, and the two combine to
        // 0xA3.
        const std::uint8_t low = (ReadPort(StatusPort()) >> 3) & 0x0F;
        WritePort(DataPort(), 0x00);
        // BUSY must fall before the second read, or the low nibble could be taken again as the
        // high one.
        WaitForClear(StatusPort(), kBusy, PortWaitLimit);
        const std::uint8_t high = (ReadPort(StatusPort()) << 1) & 0xF0;
        Dest[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(high | low);
        WritePort(DataPort(), lines::kData7);
    }
}

} // namespace zembrit
