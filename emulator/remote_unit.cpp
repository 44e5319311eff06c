#include "emulator/remote_unit.h"

#include <algorithm>

namespace zembrit::emulator {

namespace {
constexpr std::uint8_t kSignature[4] = {0x47, 0x44, 0x36, 0x45};
constexpr std::uint8_t kCmdPrint = 0x50;
constexpr std::uint8_t kCmdRead = 0x52;
constexpr std::uint8_t kAckPrint = 0xA3;
constexpr std::uint8_t kAckRead = 0xA0;
constexpr std::uint8_t kTextEnd = 0xFF;

constexpr std::uint8_t kNInit = 0x04;
constexpr std::uint8_t kStrobe = 0x01;
constexpr std::uint8_t kD7 = 0x80;
constexpr std::uint8_t kBusy = 0x80;
} // namespace

RemoteUnit::RemoteUnit() {
    // Varied bytes everywhere, every value 0..255 represented.
    for (std::size_t i = 0; i < MemorySize; ++i) {
        // Because 7 is odd, each run of 256 addresses starting at a multiple of 256 holds every
        // value once. The second term shifts the pattern from run to run: address 0 gets 0x5A,
        // address 256 gets 0x67.
        memory_[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8) * 13 + 0x5A);
    }
    std::fill(memory_.begin(), memory_.begin() + ScreenAddress, 0x00);
    std::copy(Banner.begin(), Banner.end(), memory_.begin() + BannerAddress);
    // The blanks go in before the ready text, which starts at the same address and would be wiped
    // by them.
    std::fill_n(memory_.begin() + ScreenAddress, ScreenCells, ' ');
    std::copy(ReadyText.begin(), ReadyText.end(), memory_.begin() + ScreenAddress);
    std::copy(HandlerText.begin(), HandlerText.end(), memory_.begin() + HandlerTextAddress);
}

std::string RemoteUnit::ScreenRow(int row) const {
    std::string text;
    if (row < 0 || row >= ScreenRows) {
        return text;
    }
    const auto* start = memory_.data() + ScreenAddress + row * ScreenColumns;
    text.assign(reinterpret_cast<const char*>(start), ScreenColumns);
    return text;
}

std::uint8_t RemoteUnit::ReadRegister(int offset) {
    ++reads_;
    ++readsSinceWrite_;
    lastReadOffset_ = offset;
    Tick();
    switch (offset) {
    case 0:
        return data_;
    case 1: {
        // Bits 0-2 carry nothing and read as 1, as on many ports; in EPP
        // mode bit 0 is the time-out.
        std::uint8_t low = 0x07;
        if (Mode() == platform::PortMode::Epp && !eppTimeout_) {
            low = 0x06;
        }
        return static_cast<std::uint8_t>((visible_.status & 0xF8) | low);
    }
    case 2: {
        const bool readable =
            !pushPull_ && (Mode() == platform::PortMode::Spp || Mode() == platform::PortMode::Ps2);
        if (!readable) {
            return static_cast<std::uint8_t>(control_ & 0x0F);
        }
        return static_cast<std::uint8_t>((control_ & 0x05) | (visible_.autoFeed ? 0x02 : 0) |
                                         (visible_.selectIn ? 0x08 : 0));
    }
    default:
        return 0xFF;
    }
}

void RemoteUnit::WriteRegister(int offset, std::uint8_t value) {
    ++writes_;
    readsSinceWrite_ = 0;
    if (offset == 0) {
        data_ = value;
        PumpSend();
    } else if (offset == 1) {
        if (Mode() == platform::PortMode::Epp && (value & platform::kEppTimeoutBit) != 0) {
            eppTimeout_ = false;
        }
    } else if (offset == 2) {
        const std::uint8_t old = control_;
        control_ = value;
        OnControlWrite(old, value);
    }
}

std::uint8_t RemoteUnit::ReadEcr() const {
    // Bits 1-0 are the FIFO's full and empty flags: an idle FIFO is empty.
    return static_cast<std::uint8_t>((ecr_ & 0xFC) | 0x01);
}

void RemoteUnit::WriteEcr(std::uint8_t value) {
    ecrWrites_.push_back(value);
    ecr_ = value;
}

void RemoteUnit::Tick() {
    if (visible_ == desired_ || frozen_) {
        return;
    }
    // With a delay of 3, two reads still see the old lines and the third sees the new ones.
    if (countdown_ > 0 && --countdown_ > 0) {
        return;
    }
    SetDesired(desired_);
}

// Makes `lines` the levels the unit drives; they show after answerDelay_ reads.
void RemoteUnit::SetDesired(const Lines& lines) {
    if (!(lines == desired_)) {
        desired_ = lines;
        // Only a real change restarts the delay; Tick passes the same lines again and so gets
        // through to show them.
        countdown_ = answerDelay_;
    }
    if (countdown_ != 0 || visible_ == desired_ || frozen_) {
        return;
    }
    // The limit counts changes of the visible lines, not bytes: with 2, two changes show and the
    // third freezes the unit.
    if (silentAfter_ && answers_ >= *silentAfter_) {
        frozen_ = true;
        return;
    }
    visible_ = desired_;
    ++answers_;
    if (freezeAfterShow_) {
        frozen_ = true;
    }
}

void RemoteUnit::OnControlWrite(std::uint8_t old, std::uint8_t value) {
    const bool initWasSet = (old & kNInit) != 0;
    const bool initIsSet = (value & kNInit) != 0;
    // A falling nInit carries a synchronising byte. While nInit is high, each change of the
    // strobe, up or down, carries one byte, so the PC must put the byte on the data lines before
    // it writes control.
    if (initWasSet && !initIsSet) {
        OnSyncByte(data_);
    } else if (initIsSet && ((old ^ value) & kStrobe) != 0) {
        OnStrobeByte(data_);
    }
    // Taken after the byte has been handled, because that may have changed the status lines, and
    // an earlier copy would undo it.
    Lines lines = desired_;
    lines.selectIn = !initIsSet;             // acknowledge the announced byte
    lines.autoFeed = (value & kStrobe) != 0; // the acknowledge follows the strobe
    SetDesired(lines);
}

// The synchronising exchange restarts everything: it is also how the unit
// recovers from an exchange that the PC gave up half-way.
void RemoteUnit::OnSyncByte(std::uint8_t byte) {
    parse_ = Parse::Idle;
    send_ = Send::Idle;
    pendingAck_.reset();
    blockRemaining_ = 0;
    textFollows_ = false;
    Lines lines = desired_;
    lines.status = 0;
    SetDesired(lines);
    // Only 0x55 directly after 0xAA opens a command. A repeated 0xAA keeps the first half valid;
    // any other byte means starting again.
    if (byte == 0xAA) {
        gotAA_ = true;
        return;
    }
    if (byte == 0x55 && gotAA_) {
        frames_.push_back({FrameKind::Sync, {0xAA, 0x55}});
        StartFrame(Parse::Command, FrameKind::Command);
    }
    gotAA_ = false;
}

void RemoteUnit::StartFrame(Parse state, FrameKind) {
    parse_ = state;
    frame_.clear();
}

void RemoteUnit::OnStrobeByte(std::uint8_t byte) {
    switch (parse_) {
    case Parse::Idle:
        return;
    case Parse::Command:
        frame_.push_back(byte);
        // Four signature bytes and the command byte.
        if (frame_.size() == 5) {
            frames_.push_back({FrameKind::Command, frame_});
            FinishCommand();
        }
        return;
    case Parse::PrintParams:
        frame_.push_back(byte);
        if (frame_.size() == 2) {
            frames_.push_back({FrameKind::PrintParams, frame_});
            printY_ = frame_[0];
            printX_ = frame_[1];
            parse_ = Parse::Idle;
            const std::uint8_t ack = ackOverride_.value_or(kAckPrint);
            // With another acknowledgement put in its place the unit expects no text, and later
            // strobe bytes are dropped until the next synchronisation.
            textFollows_ = ack == kAckPrint;
            // The PC clears the data lines before it is ready for the answer.
            StartAnswer(ack, true);
        }
        return;
    case Parse::ReadParams:
        frame_.push_back(byte);
        if (frame_.size() == 8) {
            frames_.push_back({FrameKind::ReadParams, frame_});
            parse_ = Parse::Idle;
            const std::uint8_t ack = ackOverride_.value_or(kAckRead);
            // Address and length come high byte first: 00 00 01 00 00 00 00 40 asks for 64 bytes
            // from 0x0100. The first two bytes are recorded but not used.
            blockAddress_ = static_cast<std::uint16_t>(frame_[2] << 8 | frame_[3]);
            blockRemaining_ = ack == kAckRead
                                  ? static_cast<std::uint32_t>(frame_[4] << 24 | frame_[5] << 16 |
                                                               frame_[6] << 8 | frame_[7])
                                  : 0;
            dataBytesSent_ = 0;
            // No clearing comes here: answer as soon as D7 reads 1.
            StartAnswer(ack, false);
        }
        return;
    case Parse::Text:
        if (byte == kTextEnd) {
            // The end mark belongs in the recorded frame but not on the screen, so it is taken off
            // again before the text is shown.
            frame_.push_back(byte);
            frames_.push_back({FrameKind::Text, frame_});
            frame_.pop_back();
            ShowText(frame_);
            parse_ = Parse::Idle;
        } else if (frame_.size() < MaxTextFrame) {
            frame_.push_back(byte);
        }
        return;
    }
}

void RemoteUnit::FinishCommand() {
    const bool signed_ = std::equal(std::begin(kSignature), std::end(kSignature), frame_.begin());
    const std::uint8_t command = frame_[4];
    frame_.clear();
    if (signed_ && command == kCmdPrint) {
        parse_ = Parse::PrintParams;
    } else if (signed_ && command == kCmdRead) {
        parse_ = Parse::ReadParams;
    } else {
        parse_ = Parse::Idle; // unknown frames are ignored
    }
}

void RemoteUnit::StartAnswer(std::uint8_t ack, bool waitForClearFirst) {
    pendingAck_ = ack;
    send_ = waitForClearFirst ? Send::WaitD7Low : Send::WaitD7High;
    // D7 may already have the level waited for, and without this call nothing would happen until
    // the next data write.
    PumpSend();
}

bool RemoteUnit::NextOutgoing(std::uint8_t& byte) {
    // The acknowledgement goes out before the block's data. The flag tells PumpSend which of the
    // two it is sending, so that only data bytes are counted.
    if (pendingAck_) {
        byte = *pendingAck_;
        pendingAck_.reset();
        sendingData_ = false;
        return true;
    }
    if (blockRemaining_ > 0) {
        byte = memory_[blockAddress_++]; // wraps at 64 KiB
        --blockRemaining_;
        sendingData_ = true;
        return true;
    }
    return false;
}

// Moves the outgoing transfer on by the level of D7: low nibble with BUSY set
// once D7 reads 1, high nibble with BUSY clear once D7 reads 0.
void RemoteUnit::PumpSend() {
    const bool d7 = (data_ & kD7) != 0;
    // Each call takes at most one step, so D7 has to change between steps. After this one the PC
    // must still raise D7 to get the first nibble.
    if (send_ == Send::WaitD7Low && !d7) {
        send_ = Send::WaitD7High;
        return;
    }
    if (send_ == Send::WaitD7High && d7) {
        if (!NextOutgoing(current_)) {
            send_ = Send::Idle;
            return;
        }
        Lines lines = desired_;
        // The nibble sits in status bits 3 to 6: 0xA3 goes out as 0x98 (3 with BUSY) and then as
        // 0x50 (A without).
        lines.status = static_cast<std::uint8_t>(((current_ & 0x0F) << 3) | kBusy);
        SetDesired(lines);
        send_ = Send::HighNibble;
        return;
    }
    if (send_ == Send::HighNibble && !d7) {
        if (sendingData_) {
            ++dataBytesSent_;
            // The freeze is set before the high nibble is shown, so the last byte allowed still
            // arrives whole and the unit falls silent after it.
            if (stopAfterData_ && dataBytesSent_ >= *stopAfterData_) {
                freezeAfterShow_ = true;
            }
        } else if (stopAfterData_ && *stopAfterData_ == 0 && blockRemaining_ > 0) {
            freezeAfterShow_ = true;
        }
        Lines lines = desired_;
        lines.status = static_cast<std::uint8_t>((current_ >> 4 & 0x0F) << 3);
        SetDesired(lines);
        if (pendingAck_ || blockRemaining_ > 0) {
            send_ = Send::WaitD7High;
        } else {
            send_ = Send::Idle;
            // Text is accepted only once the acknowledgement is completely sent; strobe bytes
            // before that find the parser idle.
            if (textFollows_) {
                textFollows_ = false;
                StartFrame(Parse::Text, FrameKind::Text);
            }
        }
    }
}

void RemoteUnit::ShowText(const std::vector<std::uint8_t>& text) {
    // A column past the row's end runs on into the next row, and a position past the last cell
    // wraps to the first.
    int position = (printY_ * ScreenColumns + printX_) % ScreenCells;
    for (std::uint8_t byte : text) {
        memory_[ScreenAddress + position] = byte;
        position = (position + 1) % ScreenCells;
    }
}

} // namespace zembrit::emulator
