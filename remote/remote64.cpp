/*
 * Builds the command frames for printing and reading memory in one shared buffer and sends them
 * through the link. Both commands run in the same order: check the size, send the command frame,
 * send a parameter block, pause, receive one acknowledgement byte, then move the text or data. The
 * acknowledgement overwrites the start of the buffer, so nothing staged there survives it.
 */
#include "remote/remote64.h"

#include "platform/machine.h"
#include "remote/errors.h"

#include <algorithm>
#include <string>

namespace zembrit {

namespace {} // namespace

TRemote64::TRemote64() : TRemote64(platform::ChosenMachine()) {}

TRemote64::TRemote64(platform::Machine& machine)
    : Link(std::make_unique<TTalk64>(machine.GetPort(), machine.Observer())), machine_(machine) {}

// The body runs before the members are destroyed, so the link is still there to give its observer.
TRemote64::~TRemote64() {
    if (auto* observer = Link->Observer()) {
        observer->OnExchangeEnd();
    }
}

void TRemote64::Pause(std::uint32_t milliseconds) {
    Link->Announce({"pause of", milliseconds, -1, " ms"});
    machine_.Pause(milliseconds);
}

// Empty names make the link stay silent for the byte that follows; the next NameBytes call ends
// that.
void TRemote64::ReceiveAcknowledgement() {
    Link->Announce({"acknowledgement"});
    Link->NameBytes({});
}

void TRemote64::EnableNTPortAccess() {
    machine_.OpenDevice({kGiveIoDevice, platform::kGenericRead, 0, platform::kOpenExisting,
                         platform::kFileAttributeNormal});
}

void TRemote64::Reset() {
    Link->Synchronize();
}

void TRemote64::SendCommand(std::uint8_t command) {
    std::copy(CommandSignature.begin(), CommandSignature.end(), Buffer.begin());
    // The signature fills indexes 0 to 3, so a print frame is 47 44 36 45 50.
    Buffer[4] = command;
    Link->NameBytes({"command frame byte"});
    Link->SendBytes(Buffer, 5);
}

void TRemote64::CheckTextLength(std::string_view Text) {
    CheckTextLength(std::uint64_t{Text.size()});
}

void TRemote64::CheckTextLength(std::uint64_t Length) {
    // A text of 32767 characters passes, one of 32768 is refused: the end byte needs the last
    // place in Buffer.
    if (Length > MaxPrintTextLength) {
        throw ERangeError("Text of " + std::to_string(Length) +
                          " characters is too long to print (at most " +
                          std::to_string(MaxPrintTextLength) + ")");
    }
}

void TRemote64::PrintAt(std::string_view Text, std::uint8_t X, std::uint8_t Y) {
    CheckTextLength(Text);
    SendCommand(CmdPrint);
    // The row goes before the column, the reverse of the parameter order.
    Buffer[0] = Y;
    Buffer[1] = X;
    Link->NameBytes({"parameter block byte"});
    Link->SendBytes(Buffer, 2);
    Pause(PrintAckPauseMs);
    ReceiveAcknowledgement();
    // X, the last byte sent, would otherwise stay on the data lines until the receive raises D7.
    Link->ClearData();
    Link->ReceiveBytes(Buffer, 1);
    if (Buffer[0] != AckPrint) {
        throw EPortTimeout(kWaitFailedMessage);
    }
    // The text is staged after the acknowledgement because both use Buffer from index 0. An empty
    // text sends just the end byte.
    const auto n = Text.size();
    std::transform(Text.begin(), Text.end(), Buffer.begin(),
                   [](char c) { return static_cast<std::uint8_t>(c); });
    Buffer[n] = TextEnd;
    Link->NameBytes({"text byte", true, false, "end of text"});
    Link->SendBytes(Buffer, static_cast<std::int32_t>(n + 1));
}

void TRemote64::ReadMemory(std::span<std::uint8_t> Dest, std::uint16_t Address,
                           std::uint16_t Length) {
    if (Length > Dest.size()) {
        throw ERangeError("Length " + std::to_string(Length) + " does not fit a buffer of " +
                          std::to_string(Dest.size()) + " bytes");
    }
    SendCommand(CmdRead);
    // Address and length each go high byte first behind two zero bytes: address 0xC000 with length
    // 0x0100 gives 00 00 C0 00 00 00 01 00.
    Buffer[0] = 0;
    Buffer[1] = 0;
    Buffer[2] = static_cast<std::uint8_t>(Address >> 8);
    Buffer[3] = static_cast<std::uint8_t>(Address & 0xFF);
    Buffer[4] = 0;
    Buffer[5] = 0;
    Buffer[6] = static_cast<std::uint8_t>(Length >> 8);
    Buffer[7] = static_cast<std::uint8_t>(Length & 0xFF);
    Link->NameBytes({"parameter block byte"});
    Link->SendBytes(Buffer, 8);
    Pause(ReadAckPauseMs);
    ReceiveAcknowledgement();
    Link->ReceiveBytes(Buffer, 1);
    if (Buffer[0] != AckRead) {
        throw EPortTimeout("(" + std::to_string(Buffer[0]) + ") " + kWaitFailedMessage);
    }
    Link->NameBytes({"data byte", true, true});
    // Data goes straight into Dest, not through Buffer. If a wait runs out midway in the link's
    // own loop, the bytes already received stay in Dest.
    Link->ReceiveBytes(Dest, Length);
}

} // namespace zembrit
