/*
 * Turns port accesses, steps and transfers into text lines collected in one buffer, which is
 * written out when nearly full, after an exchange or on Flush. Identical reads in a row are held
 * back as a fold, and whatever adds another line ends that fold first, so the lines keep their
 * order. Changes to the buffer and the fold are mirrored in atomics, from which RunOnSignal learns
 * what is still pending. Write-outs go straight to the descriptor; the FILE object serves to own
 * and close it.
 */
#include "platform/ports/trace_port.h"

#include "platform/hex_text.h"
#include "platform/ports/port_failure_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include "platform/files/bounded_write.h"
#include "platform/files/output_target.h"
#include "platform/ports/port_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zembrit::platform {

namespace {

#ifndef _WIN32
static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "read by a signal handler");
#endif

#ifdef _WIN32
// Writes all of `data`; false on an error. Safe in a signal handler.
bool WriteAll(int fd, const char* data, std::size_t length) {
    // A write may take only part of the bytes, so the loop moves on by what was taken. An
    // interrupted write is tried again; one that takes nothing counts as an error, or the loop
    // would never end.
    while (length > 0) {
        const long written = _write(fd, data, static_cast<unsigned>(length));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}
#endif

// Writes the digits without a terminator and returns their number. They come out lowest first and
// are then turned round: 402 is collected as "204". The do loop gives "0" for zero, and 20 places
// hold the largest 64-bit value.
std::size_t Decimal(char* out, std::uint64_t value) {
    char reversed[20];
    int n = 0;
    do {
        reversed[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = 0; i < n; ++i) {
        out[i] = reversed[n - 1 - i];
    }
    return static_cast<std::size_t>(n);
}

// "R 379 80" (and " xN" when count > 1) and a line end into `out`; returns
// the length, at most 36 characters. Safe in a signal handler.
std::size_t AccessLine(char* out, char kind, std::uint16_t address, std::uint8_t value,
                       std::uint64_t count) {
    std::size_t n = 0;
    out[n++] = kind;
    out[n++] = ' ';
    n += WriteHex(out + n, address, 1, HexLetters::Lower);
    out[n++] = ' ';
    n += WriteHex(out + n, value, 2, HexLetters::Lower);
    if (count > 1) {
        out[n++] = ' ';
        out[n++] = 'x';
        n += Decimal(out + n, count);
    }
    out[n++] = '\n';
    return n;
}

#ifndef _WIN32
// Opens the file the walk found, in the folder it reached, without following
// a link: created, or emptied once it is known to be a regular file with no
// other name. One with other names (a hard link, perhaps planted in a sticky
// folder to aim the trace at a file elsewhere) is not emptied: its name is
// given a new file, as --output does, and the other names keep their bytes.
template <typename Refuse> int OpenTraceFile(const TargetPath& target, const Refuse& refuse) {
    const int folder = target.folder.Get();
    const char* name = target.name.c_str();
    // EPERM alone does not tell the user what to change, so the flags of the file and then of its
    // folder are looked up first. Each call of refuse throws, so the first reason found is the one
    // reported.
    const auto refuseOpen = [&](int error) {
        if (error == EPERM) {
            const auto flags = ChangeFlagsText(ChangeFlagsOf(folder, target.name));
            if (!flags.empty()) {
                refuse("it is " + flags + ", so it cannot be emptied");
            }
            const auto folderFlags = ChangeFlagsText(ChangeFlagsOf(folder, ""));
            if (!folderFlags.empty()) {
                refuse("its folder is " + folderFlags);
            }
        }
        refuse(ErrnoText(error));
    };
    // O_TRUNC is left out on purpose: the bytes must stay until fstat has shown what was opened.
    // O_NOCTTY keeps a terminal from becoming the controlling one.
    constexpr int kWrite = O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    int fd = ::openat(folder, name, kWrite | O_CREAT, 0666);
    if (fd < 0) {
        refuseOpen(errno);
    }
    // Closes the descriptor before refuse throws, since nothing else owns it yet. Callers build
    // the reason from errno before the close can change it.
    const auto fail = [&](const std::string& reason) {
        ::close(fd);
        refuse(reason);
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        fail(ErrnoText(errno));
    }
    if (const auto refusal = PortFileRefusal(info, PortFileUse::Write); !refusal.empty()) {
        fail(refusal);
    }
    if (S_ISREG(info.st_mode) && info.st_nlink > 1) {
        ::close(fd);
        if (::unlinkat(folder, name, 0) != 0) {
            refuse("it has other names, and this one cannot be given a new file: " +
                   ErrnoText(errno));
        }
        // O_EXCL makes the open fail if another file took the name after the unlink, so the trace
        // goes into a file made here.
        fd = ::openat(folder, name, kWrite | O_CREAT | O_EXCL, 0666);
        if (fd < 0) {
            refuseOpen(errno);
        }
        return fd;
    }
    if (S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0) {
        fail(ErrnoText(errno));
    }
    return fd;
}
#endif

} // namespace

std::FILE* TracePort::OpenFile(const std::string& path) {
    // Always throws, so the code after a refusal never runs with an unopened file or descriptor.
    const auto refuse = [&path](const std::string& reason) {
        throw ETraceFile("Cannot write the trace " + path + ": " + reason);
    };
#ifdef _WIN32
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        refuse(ErrnoText(errno));
    }
    return file;
#else
    const TargetPath target = ExamineTargetPath(path);
    if (!target.refusal.empty()) {
        refuse(target.refusal);
    }
    int fd = -1;
    if (target.descriptorPath) {
        auto opened = OpenDescriptorPath(*target.descriptorPath);
        if (opened.fd < 0) {
            refuse(opened.refusal);
        }
        fd = opened.fd;
    } else {
        fd = OpenTraceFile(target, refuse);
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        // Kept because close may overwrite errno before the message is made.
        const int error = errno;
        ::close(fd);
        refuse(ErrnoText(error));
    }
    return file;
#endif
}

std::string TracePort::SignalGiveUpText(const std::string& path) {
    return "Cannot write the trace " + path +
           ": a signal ended the program before the rest of it was written\n";
}

// The give-up text is built from path_, which is declared earlier and so already set; the
// parameter has been moved from by then. It is made now because a signal handler must not allocate
// memory.
TracePort::TracePort(std::unique_ptr<Port> inner, std::FILE* file, std::string path)
    : PortDecorator(std::move(inner)), path_(std::move(path)), file_(file),
      giveUpText_(SignalGiveUpText(path_)) {
#ifdef _WIN32
    fd_ = _fileno(file_);
#else
    fd_ = fileno(file_);
#endif
}

TracePort::~TracePort() {
    // The clean-up is withdrawn first, so no signal can run it on a trace whose file is closed or
    // whose members are gone.
    if (signalsInstalled_) {
        SetSignalCleanup(CleanupSlot::Trace, nullptr);
    }
    Flush();
    std::fclose(file_);
}

// The inner read comes first, so one that throws leaves no line. Three reads of 0x379 that give
// 0x80 only raise the count to 3; the next different event writes "R 379 80 x3".
std::uint8_t TracePort::Read(std::uint16_t address) {
    const std::uint8_t value = PortDecorator::Read(address);
    if (folding_ && address == foldAddress_ && value == foldValue_) {
        publishedCount_.store(++foldCount_, std::memory_order_relaxed);
        return value;
    }
    EndFold();
    folding_ = true;
    foldAddress_ = address;
    foldValue_ = value;
    foldCount_ = 1;
    // The folding flag is down while port, value and count change, and Publish raises it last with
    // release order. A signal therefore never pairs a new port with an old count. Port 0x379 with
    // value 0x80 is packed as 0x37980.
    publishedFold_.store(static_cast<std::uint32_t>(address) << 8 | value,
                         std::memory_order_relaxed);
    publishedCount_.store(1, std::memory_order_relaxed);
    Publish(used_, true);
    return value;
}

// Writes are not folded: each one gets its own line, after the pending reads that came before it.
void TracePort::Write(std::uint16_t address, std::uint8_t value) {
    PortDecorator::Write(address, value);
    EndFold();
    AppendAccess('W', address, value, 1);
}

PortTransfers* TracePort::Transfers() {
    return Inner().Transfers() != nullptr ? &transfers_ : nullptr;
}

// Ends the fold, runs the transfer on the inner port and appends one line for its outcome.
// Failures are logged and thrown on unchanged, so the caller sees what it would see without a
// trace. A sync carries no data, so its line has no byte count.
template <typename Run>
TransferReport TracePort::TracedTransfers::Traced(const std::string& what, Run run) {
    trace_.EndFold();
    try {
        const TransferReport report = run(*trace_.Inner().Transfers());
        std::string line = "T " + what + ": ";
        if (what != "sync") {
            line += std::to_string(report.bytes) + " bytes, ";
        }
        trace_.Append(line + std::to_string(report.waits) + " waits, " +
                      std::to_string(report.reads) + " reads, longest " +
                      std::to_string(report.longest) + "\n");
        return report;
    } catch (const ETransferWait& failure) {
        trace_.Append(
            "T " + what + ": " +
            (what != "sync" ? std::to_string(failure.BytesDone()) + " bytes, then " : "") +
            "a wait ran out (last 0x" + ByteHex(failure.Wait().last) + ")\n");
        throw;
    } catch (...) {
        trace_.Append("T " + what + ": failed\n");
        throw;
    }
}

TransferReport TracePort::TracedTransfers::Synchronize() {
    return Traced("sync", [](PortTransfers& inner) { return inner.Synchronize(); });
}

TransferReport TracePort::TracedTransfers::Send(std::span<const std::uint8_t> bytes) {
    return Traced("send " + std::to_string(bytes.size()),
                  [bytes](PortTransfers& inner) { return inner.Send(bytes); });
}

TransferReport TracePort::TracedTransfers::Receive(std::span<std::uint8_t> dest) {
    return Traced("receive " + std::to_string(dest.size()),
                  [dest](PortTransfers& inner) { return inner.Receive(dest); });
}

void TracePort::TracedTransfers::ClearData() {
    trace_.EndFold();
    try {
        trace_.Inner().Transfers()->ClearData();
    } catch (...) {
        trace_.Append("T clear: failed\n");
        throw;
    }
    trace_.Append("T clear\n");
}

void TracePort::OnStep(const Step& step) {
    EndFold();
    Append("# " + StepText(step) + "\n");
}

void TracePort::OnWaitTimeout(const WaitTimeout& timeout) {
    EndFold();
    Append("# the wait ran out: " + PortText(timeout.address) + " & " + PortText(timeout.mask) +
           (timeout.wantSet ? " never set" : " never clear") + " in " +
           std::to_string(timeout.reads) + " reads\n");
}

// Only folding_ is cleared here. The published flag stays up until Append has the line in the
// buffer, so a signal in between still writes the fold from the atomics.
void TracePort::EndFold() {
    if (folding_) {
        folding_ = false;
        AppendAccess('R', foldAddress_, foldValue_, foldCount_, true);
    }
}

void TracePort::AppendAccess(char kind, std::uint16_t address, std::uint8_t value,
                             std::uint64_t count, bool endsFold) {
    char line[40];
    Append(line, AccessLine(line, kind, address, value, count), endsFold);
}

// Count and flag share one 64-bit word, so a signal cannot see one without the other: 15 bytes
// with a fold pending is 2^63 + 15. The release store makes the bytes copied before it visible to
// whoever loads the word with acquire.
void TracePort::Publish(std::size_t used, bool folding) {
    publishedFolding_ = folding;
    published_.store(used | (folding ? kFolding : 0), std::memory_order_release);
}

void TracePort::Append(const char* text, std::size_t length, bool endsFold) {
    // The bytes first, then, in one store, their count (and the folded read
    // they replace gone); the buffer is written out only once the line is in
    // it, so a signal always finds the line. A line longer than the room
    // left goes in parts.
    while (length > 0) {
        const std::size_t part = std::min(length, kBufferSize - used_);
        std::memcpy(buffer_ + used_, text, part);
        used_ += part;
        text += part;
        length -= part;
        // The flag falls only with the last part of the line that replaces the fold. Dropping it
        // earlier could lose the read on a signal, and later could write it twice.
        Publish(used_, publishedFolding_ && !(endsFold && length == 0));
        // With 65536 bytes in all, this happens once more than 65472 are used. WriteOutBuffer
        // always leaves the buffer empty, even after a failure, so the next part has room and the
        // loop ends.
        if (kBufferSize - used_ < kRoomForALine) {
            WriteOutBuffer();
        }
    }
}

void TracePort::Failed(int error) {
    // Only the first failure is kept, since later ones often just follow from it.
    if (error_.empty()) {
        error_ = "Cannot write the trace " + path_ + ": " + ErrnoText(error);
    }
}

void TracePort::WriteOutBuffer() {
    if (used_ == 0) {
        return;
    }
#ifdef _WIN32
    SignalHold hold;
    if (!WriteAll(fd_, buffer_, used_)) {
        Failed(errno);
    }
    Empty();
#else
    for (;;) {
        bool wait = false;
        {
            // What the file takes at once and its count, or a failure and
            // the rest dropped: one step, with no signal between.
            SignalHold hold;
            // Resumes at written_, as an earlier round may have written only part of the buffer.
            const long n = WriteWithoutWaiting(fd_, buffer_ + written_, used_ - written_);
            const int error = n < 0 ? errno : (n == 0 ? EIO : 0);
            if (n > 0) {
                written_ += static_cast<std::size_t>(n);
                publishedWritten_.store(written_, std::memory_order_release);
            } else if (error == EAGAIN || error == EWOULDBLOCK) {
                wait = true;
            } else if (error != EINTR) {
                Failed(error);
                // Counting the rest as written drops it, so a broken file costs lines of the trace
                // but does not stop the exchange.
                written_ = used_;
            }
            if (written_ == used_) {
                Empty();
                return;
            }
        }
        // The hold ended with the block above. Waiting inside it would keep signals blocked for as
        // long as a stalled reader liked.
        if (wait) {
            AwaitWritable(fd_, -1); // with the signals let in
        }
    }
#endif
}

// Needs the caller's hold: between the two stores a signal would see a full buffer with nothing
// written, and write it all again. A pending fold stays published, because its line is not in the
// buffer yet.
void TracePort::Empty() {
    used_ = 0;
    written_ = 0;
    publishedWritten_.store(0, std::memory_order_relaxed);
    Publish(0, publishedFolding_);
}

void TracePort::Flush() {
    EndFold();
    WriteOutBuffer();
}

void TracePort::FlushOnSignals(std::chrono::milliseconds limit) {
    // Stored before the clean-up is registered, because a signal may use the limit from that
    // moment on.
    signalLimitMs_ = static_cast<long>(limit.count());
    SetSignalCleanup(CleanupSlot::Trace, this);
    signalsInstalled_ = true;
}

// Works from the published atomics and not from used_ or foldCount_, which the signal may have
// interrupted halfway through a change. It takes no hold and allocates nothing.
void TracePort::RunOnSignal() noexcept {
    const std::uint64_t published = published_.load(std::memory_order_acquire);
    const auto used = static_cast<std::size_t>(published & ~kFolding);
    const auto written =
        static_cast<std::size_t>(publishedWritten_.load(std::memory_order_acquire));
    char line[40];
    std::size_t lineLength = 0;
    // A pending fold exists only as numbers, so its line is made here on the stack and written
    // after the buffer, where it belongs in order.
    if (published & kFolding) {
        const std::uint32_t fold = publishedFold_.load(std::memory_order_relaxed);
        lineLength = AccessLine(line, 'R', static_cast<std::uint16_t>(fold >> 8),
                                static_cast<std::uint8_t>(fold & 0xFF),
                                publishedCount_.load(std::memory_order_relaxed));
    }
#ifdef _WIN32
    WriteAll(fd_, buffer_ + written, used - written);
    WriteAll(fd_, line, lineLength);
#else
    // One deadline covers the buffer, the fold line and the message, so the limit holds for all of
    // them together. The fold line is skipped if the buffer did not go out whole, which avoids a
    // gap before it.
    const Deadline deadline = DeadlineIn(signalLimitMs_);
    const bool whole = WriteBy(fd_, buffer_ + written, used - written, deadline) &&
                       WriteBy(fd_, line, lineLength, deadline);
    // A pipe whose reader has gone (EPIPE: SIGPIPE, as after "| head") has
    // nobody left to miss the rest; any other file that did not take it is
    // reported.
    if (!whole && errno != EPIPE) {
        WriteBy(2, giveUpText_.data(), giveUpText_.size(), deadline);
    }
#endif
}

} // namespace zembrit::platform
