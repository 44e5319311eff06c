// An emulated remote unit: the far end of the parallel-port cable.
//
// It is driven by the PC's register accesses alone (no thread, no clock):
// writes to the data and control registers are the PC's lines, and reads of
// the status and control registers show the lines the unit drives. It takes
// the synchronising exchange (0xAA, 0x55), bytes on both edges of the strobe,
// and answers four bits at a time over the status lines.
//
// It also plays the PC's port around the cable: the mode of the port's
// extended control register (ECR), and whether its control lines are
// open-collector. In SPP and PS/2 mode control bits 1 and 3 read the lines
// the unit drives; in any other mode, or with push-pull drivers, they read
// back what the PC wrote, so every wait for the unit runs out, as on such a
// port. In EPP mode status bit 0 is the EPP time-out, cleared by writing 1
// to it.
//
// Its 64 KiB of memory hold a banner at 0x0000, a 24 x 11 text screen at
// 0x0100 (264 cells, one byte each) that prints write into, a handler text at
// 0xC000, and varied bytes elsewhere. Addresses wrap at 64 KiB.
#pragma once

#include "platform/ports/extended_control.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zembrit::emulator {

enum class FrameKind { Sync, Command, PrintParams, ReadParams, Text };

struct ReceivedFrame {
    FrameKind kind;
    std::vector<std::uint8_t> bytes;
    bool operator==(const ReceivedFrame&) const = default;
};

class RemoteUnit {
public:
    static constexpr std::size_t MemorySize = 65536;
    static constexpr std::uint16_t BannerAddress = 0x0000;
    static constexpr std::uint16_t ScreenAddress = 0x0100;
    static constexpr int ScreenColumns = 24;
    static constexpr int ScreenRows = 11;
    static constexpr int ScreenCells = ScreenColumns * ScreenRows; // 264
    static constexpr std::uint16_t HandlerTextAddress = 0xC000;
    static constexpr std::string_view Banner =
        "ZEMBRIT EMULATED REMOTE UNIT V1.0 * 64 KIB MEMORY * "
        "SCREEN AT $0100, 24 X 11 * ";
    static constexpr std::string_view HandlerText = "RESIDENT COMMAND HANDLER: G D 6 E";
    static constexpr std::string_view ReadyText = "READY.";
    // Longest text frame kept; bytes beyond it are dropped until the end byte.
    static constexpr std::size_t MaxTextFrame = 65536;

    RemoteUnit();

    // Register access by offset from the port base: 0 data, 1 status, 2 control.
    std::uint8_t ReadRegister(int offset);
    void WriteRegister(int offset, std::uint8_t value);

    // --- Behaviour settings -------------------------------------------------
    // Number of PC reads before a line the unit drives takes its new level.
    void SetAnswerDelay(std::uint32_t reads) { answerDelay_ = reads; }
    // Freezes every line once this many answers (line changes) have shown.
    // Setting it anew (or clearing it) lets a frozen unit answer again.
    void SetSilentAfterAnswers(std::optional<std::uint64_t> answers) {
        silentAfter_ = answers;
        Thaw();
    }
    // Answers every request with this acknowledgement instead of the right one.
    void SetAcknowledgementOverride(std::optional<std::uint8_t> ack) { ackOverride_ = ack; }
    // Freezes every line after this many data bytes of a read block.
    void SetStopAfterDataBytes(std::optional<std::uint64_t> bytes) {
        stopAfterData_ = bytes;
        Thaw();
    }

    // --- The PC's port ------------------------------------------------------
    // The ECR's value: the mode in bits 7-5, the FIFO empty (0x15 at first).
    std::uint8_t ReadEcr() const;
    void WriteEcr(std::uint8_t value);
    platform::PortMode Mode() const { return platform::ModeOf(ecr_); }
    // Sets the mode as the BIOS or a driver left it (not one of EcrWrites).
    void SetMode(platform::PortMode mode) { ecr_ = platform::EcrValueFor(mode); }
    // Control lines driven push-pull: bits 1 and 3 read what was written.
    void SetPushPull(bool pushPull) { pushPull_ = pushPull; }
    void SetEppTimeout(bool set) { eppTimeout_ = set; }
    bool EppTimeout() const { return eppTimeout_; }
    // Every ECR value written, in order.
    const std::vector<std::uint8_t>& EcrWrites() const { return ecrWrites_; }

    // --- What the unit has seen and holds ----------------------------------
    std::array<std::uint8_t, MemorySize>& Memory() { return memory_; }
    const std::array<std::uint8_t, MemorySize>& Memory() const { return memory_; }
    // One screen row as text (each cell's byte as a character).
    std::string ScreenRow(int row) const;
    const std::vector<ReceivedFrame>& ReceivedFrames() const { return frames_; }
    void ClearReceivedFrames() { frames_.clear(); }
    std::uint64_t AnswersGiven() const { return answers_; }
    std::uint64_t RegisterReads() const { return reads_; }
    std::uint64_t RegisterWrites() const { return writes_; }
    // The register of the last read (0 data, 1 status, 2 control), and the
    // number of reads since the last write: after a time-out, the wait that
    // ran out and how often it read.
    int LastReadOffset() const { return lastReadOffset_; }
    std::uint64_t ReadsSinceLastWrite() const { return readsSinceWrite_; }
    // The values the PC last wrote.
    std::uint8_t DataRegister() const { return data_; }
    std::uint8_t ControlRegister() const { return control_; }
    bool Silent() const { return frozen_; }

private:
    struct Lines {
        bool selectIn = false;   // control bit 3, acknowledges the synchronising bytes
        bool autoFeed = false;   // control bit 1, follows the strobe
        std::uint8_t status = 0; // status bits 3-7
        bool operator==(const Lines&) const = default;
    };
    enum class Parse { Idle, Command, PrintParams, ReadParams, Text };
    enum class Send { Idle, WaitD7Low, WaitD7High, HighNibble };

    void Thaw() {
        frozen_ = false;
        freezeAfterShow_ = false;
    }
    void Tick();
    void SetDesired(const Lines& lines);
    void OnControlWrite(std::uint8_t old, std::uint8_t value);
    void OnSyncByte(std::uint8_t byte);
    void OnStrobeByte(std::uint8_t byte);
    void StartFrame(Parse state, FrameKind kind);
    void FinishCommand();
    void StartAnswer(std::uint8_t ack, bool waitForClearFirst);
    void PumpSend();
    bool NextOutgoing(std::uint8_t& byte);
    void ShowText(const std::vector<std::uint8_t>& text);

    std::array<std::uint8_t, MemorySize> memory_{};

    std::uint8_t data_ = 0x00;
    std::uint8_t control_ = 0x04;
    std::uint8_t ecr_ = 0x15;
    bool pushPull_ = false;
    bool eppTimeout_ = false;
    std::vector<std::uint8_t> ecrWrites_;
    Lines visible_;
    Lines desired_;
    std::uint32_t countdown_ = 0;

    std::uint32_t answerDelay_ = 2;
    std::optional<std::uint64_t> silentAfter_;
    std::optional<std::uint8_t> ackOverride_;
    std::optional<std::uint64_t> stopAfterData_;
    bool frozen_ = false;
    std::uint64_t answers_ = 0;
    std::uint64_t reads_ = 0;
    std::uint64_t writes_ = 0;
    int lastReadOffset_ = -1;
    std::uint64_t readsSinceWrite_ = 0;

    // Incoming frames.
    bool gotAA_ = false;
    Parse parse_ = Parse::Idle;
    std::vector<std::uint8_t> frame_;
    std::vector<ReceivedFrame> frames_;
    std::uint8_t printX_ = 0, printY_ = 0;

    // Outgoing bytes: an acknowledgement, then (for a read) a memory block.
    Send send_ = Send::Idle;
    std::optional<std::uint8_t> pendingAck_;
    std::uint16_t blockAddress_ = 0;
    std::uint32_t blockRemaining_ = 0;
    std::uint64_t dataBytesSent_ = 0;
    bool textFollows_ = false;
    bool sendingData_ = false;
    bool freezeAfterShow_ = false;
    std::uint8_t current_ = 0;
};

} // namespace zembrit::emulator
