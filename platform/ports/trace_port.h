// A trace of every port access, for finding where an exchange with real
// hardware stops.
//
// One line per access: "R" or "W", the port and the value in hex without
// prefix ("W 378 aa", "R 379 80"); a run of identical reads of the same port
// is folded into one line with " xN" ("R 379 80 x1234"). As an observer of
// the exchanges it writes, before the accesses of each step, a comment line
// "# " and the step's name ("# data byte 3 of 16"), and after a wait that ran
// out, what it waited for.
//
// Through a port that runs whole transfers itself (the bridge), each
// transfer is passed on and written as one line "T " and what the port
// reported of it:
//   T sync: 5 waits, 1480 reads, longest 402
//   T send 5: 5 bytes, 5 waits, 310 reads, longest 70
//   T receive 1024: 1024 bytes, 2048 waits, 96012 reads, longest 811
//   T clear
// and, when a wait ran out, the bytes done before it and the last value the
// wait read ("T receive 1024: 512 bytes, then a wait ran out (last 0x87)"),
// or the port's own failure ("T send 5: failed"). Its single register
// accesses are R and W lines as on every port.
//
// The lines are kept in a buffer and written out when it is full, at the end
// of each exchange, on Flush, and when a signal ends the program
// (FlushOnSignals, through the signal plan). A failed write is kept and
// reported by Error(). A trace is written by one thread, the plan's.
//
// A trace file that takes no bytes (a pipe or FIFO whose reader has stopped
// reading) keeps a write-out waiting, but never out of a signal's reach: on
// POSIX systems it waits with the plan's signals let in, and writes only
// what the file takes at once, so a signal finds each byte either written or
// pending. When a signal ends the program, what is pending is written within
// a bounded time (kSignalWriteOutLimit); what the file has not taken by then
// is lost, and standard error says so (SignalGiveUpText) before the signal's
// default action ends the program; so it does after a failed write, except
// on a pipe whose reader has gone (EPIPE), where nobody is left to read it.
#pragma once

#include "platform/exception.h"
#include "platform/ports/port.h"
#include "platform/ports/port_observer.h"
#include "platform/ports/port_transfers.h"
#include "platform/process/signal_plan.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace zembrit::platform {

// The trace file could not be opened or written.
class ETraceFile : public Exception {
public:
    using Exception::Exception;
};

class TracePort : public PortDecorator, public PortObserver, private SignalCleanup {
public:
    // Opens (creates or empties) the file at `path`; raises ETraceFile when
    // it cannot. On POSIX systems the path follows the rules of
    // platform/files/output_target.h: one that names an open descriptor (/dev/stdout,
    // /dev/fd/N, /proc/PID/fd/N) is written through it in place, never
    // emptied; a link of another user in a sticky folder, a path ending in
    // "/", the port's own device and an append-only or immutable file are
    // refused. A regular file with other names is not emptied: its name is
    // given a new file, and the other names keep their bytes.
    static std::FILE* OpenFile(const std::string& path);
    // Traces `inner` into `file` (from OpenFile, at `path`), which it closes.
    TracePort(std::unique_ptr<Port> inner, std::FILE* file, std::string path);
    // Flushes and closes the file.
    ~TracePort() override;

    std::uint8_t Read(std::uint16_t address) override;
    void Write(std::uint16_t address, std::uint8_t value) override;

    // The inner port's transfers, traced; null when it runs none.
    PortTransfers* Transfers() override;

    void OnStep(const Step& step) override;
    void OnWaitTimeout(const WaitTimeout& timeout) override;
    void OnExchangeEnd() override { Flush(); }

    // Writes out every line so far, the folded read too.
    void Flush();
    // The message of the first failed write, or "" when every write worked.
    const std::string& Error() const { return error_; }

    // How long the write-out of a signal may take in all.
    static constexpr std::chrono::milliseconds kSignalWriteOutLimit{1000};
    // What standard error says when a signal ended the program before the
    // trace at `path` took all that was pending (with a line end).
    static std::string SignalGiveUpText(const std::string& path);

    // From now until the trace is destroyed, a signal of the signal plan
    // writes out what is pending, each line once and for at most `limit`,
    // before the program ends as the signal would have ended it. One trace
    // at a time.
    void FlushOnSignals(std::chrono::milliseconds limit = kSignalWriteOutLimit);

private:
    // Passes each transfer on to the inner port's and writes its line.
    class TracedTransfers : public PortTransfers {
    public:
        explicit TracedTransfers(TracePort& trace) : trace_(trace) {}
        TransferReport Synchronize() override;
        TransferReport Send(std::span<const std::uint8_t> bytes) override;
        TransferReport Receive(std::span<std::uint8_t> dest) override;
        void ClearData() override;

    private:
        template <typename Run> TransferReport Traced(const std::string& what, Run run);
        TracePort& trace_;
    };

    void EndFold();
    // Appends a line; `endsFold`: the line of the folded read, which it
    // replaces in what the signal plan sees.
    void Append(const char* text, std::size_t length, bool endsFold = false);
    void Append(const std::string& text) { Append(text.data(), text.size()); }
    void AppendAccess(char kind, std::uint16_t address, std::uint8_t value, std::uint64_t count,
                      bool endsFold = false);
    // Writes out the buffer and empties it. Each write and the count of the
    // bytes it took are one step that no signal splits, so that no signal
    // writes a byte a second time or leaves one out.
    void WriteOutBuffer();
    // Empties the buffer; inside a signal hold.
    void Empty();
    void Failed(int error);
    // What the signal plan sees: `used` bytes of the buffer, and whether a
    // folded read is pending.
    void Publish(std::size_t used, bool folding);
    void RunOnSignal() noexcept override;

    TracedTransfers transfers_{*this};
    std::string path_;
    std::FILE* file_ = nullptr;
    int fd_ = -1;
    std::string error_;
    bool signalsInstalled_ = false;
    std::string giveUpText_; // SignalGiveUpText(path_), made beforehand
    long signalLimitMs_ = 0; // the signal's write-out may take this long

    // The run of identical reads not yet written.
    bool folding_ = false;
    std::uint16_t foldAddress_ = 0;
    std::uint8_t foldValue_ = 0;
    std::uint64_t foldCount_ = 0;

    static constexpr std::size_t kBufferSize = 1 << 16;
    // Written out once fewer bytes than this are free: a line of an access
    // always goes in whole.
    static constexpr std::size_t kRoomForALine = 64;
    char buffer_[kBufferSize];
    std::size_t used_ = 0;
    std::size_t written_ = 0; // the bytes of the buffer written out so far

    // The same, as the signal plan reads it: the bytes of the buffer and,
    // in the top bit, a pending folded read; the bytes written out; the
    // folded read's port and value (port << 8 | value) and count. Each one
    // change that a signal sees whole.
    static constexpr std::uint64_t kFolding = std::uint64_t{1} << 63;
    std::atomic<std::uint64_t> published_{0};
    std::atomic<std::uint64_t> publishedWritten_{0};
    std::atomic<std::uint32_t> publishedFold_{0};
    std::atomic<std::uint64_t> publishedCount_{0};
    bool publishedFolding_ = false;
};

} // namespace zembrit::platform
