// Writing a result file whole or not at all, with the old file's rights.
//
// What the writer does depends on what the target is when it is made:
//
//   nothing            a new file, with mode 0666 less the umask.
//   a regular file     replaced whole: the bytes go to a temporary file in the
//                      same folder; once they are written it takes the old
//                      file's owner, group and mode, set-user-ID and
//                      set-group-ID bits included (an owner or group this
//                      process cannot give is refused beforehand: they never
//                      change silently); the file and then the folder are
//                      flushed to disk, and only then does the new file take
//                      the target's name. Other hard links of the old file
//                      keep the old bytes: the name written names the new
//                      file, as after an editor's save.
//   a symbolic link    followed: the file it points to is replaced as above
//   to a regular file  and the link stays a link.
//   an open descriptor /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N,
//                      /proc/PID/fd/N or a link to one (output_target.h):
//                      written in place through that descriptor, at its
//                      position and with its append mode, whatever it leads
//                      to (a file that standard output was redirected to is
//                      written where the shell left it, not replaced).
//   any other file     (a device such as /dev/null, a FIFO, a socket)
//   that exists        opened for writing and written in place; never
//                      created, renamed over, truncated or removed.
//
// Refused with EOutputFile when the writer is made, before any byte is
// produced, so a caller can check before the bytes cost anything: no file
// name; a folder, or a link to one; a link that points nowhere; a missing
// folder or one the process may not write into; a file the process may not
// write (as cp refuses it, whatever the folder allows); a file in a sticky
// folder (such as /tmp) that belongs to someone else and so cannot be
// replaced; a file whose owner or group the process could not give the new
// file (another user's, without CAP_CHOWN); a symbolic link of another user
// in a sticky folder that others may write (output_target.h); a descriptor
// that is not open for writing; the port's own device under any name
// (platform/ports/port_files.h); an append-only or immutable file (chattr +a, +i), or one
// in an immutable folder; an existing file in an append-only folder, where
// no name can be replaced, and a new one there when only a named temporary
// file could be made (it could be neither renamed nor removed).
//
// Once the new file has taken the target's name, a failure to close it or to
// flush the folder raises EOutputNotDurable: the target is the new file, but
// that it survives a crash is not confirmed.
//
// The temporary file: on Linux an unnamed one (O_TMPFILE), given a name only
// once it is complete, so nothing is ever left behind, not even after
// SIGKILL. On a file system without unnamed files, a hidden file with a short
// name (".z" + 8 hex digits + ".tmp", so every target name the file system
// takes works), removed when the writer is dropped without Commit and when
// SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM or
// SIGXCPU ends the process (where that signal still has its default action
// when the signal plan is installed, platform/process/signal_plan.h; one named temporary file
// at a time is covered); SIGKILL leaves it. The target itself is never
// half-written. Under a file size limit a write fails with EFBIG ("File too
// large"), as the signal plan ignores SIGXFSZ.
//
// On Windows: a regular file is written to a hidden temporary file of the
// same short name form, created exclusively in the target's folder and marked
// for removal when its handle closes (so neither an uncommitted writer nor a
// killed process leaves it); flushed, given the old file's attributes, then
// put in place by ReplaceFileW (which keeps the old file's security), or by
// MoveFileExW with write-through for a new file; both are given the full
// path. Device names (NUL, CON, \\.\pipe\NAME) are written in place.
// Refused besides the above: a read-only file, one another program holds
// open without sharing, and one beside which the folder holds a name that
// differs from its own only in case. Should ReplaceFileW move the old file
// away but fail to give the new one its name, the new file takes the name
// if it is free, else it is kept beside it as FILE.zXXXXXXXX.new and the
// EOutputFile says so: the new bytes are never lost with the old.
// On Windows XP, which has no symbolic links and no such mark, the target is
// the name given, and the temporary file is removed by name when the writer
// is dropped or fails: a killed process leaves it.
#pragma once

#include "platform/exception.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace zembrit::platform {

// The output file could not be written. Message: "Cannot write PATH: REASON".
class EOutputFile : public Exception {
public:
    using Exception::Exception;
};

// The new file has taken the target's name, but closing it or flushing its
// folder failed, so that it is on disk is not confirmed. Message: "PATH was
// replaced, but it is not confirmed on disk: REASON".
class EOutputNotDurable : public EOutputFile {
public:
    using EOutputFile::EOutputFile;
};

// How the temporary file of a regular target is made.
enum class TemporaryFile {
    UnnamedWherePossible, // O_TMPFILE, else a named one
    Named,                // always a named one (tests of the fallback)
};

// What the target turned out to be.
enum class OutputKind {
    Replaced, // a regular file (new or existing) written whole
    InPlace,  // an existing special file written as it is
};

// Checks `target` as the writer does, creating and changing nothing.
// Raises EOutputFile with the reason the writer would give.
void CheckOutputTarget(const std::filesystem::path& target);

class OutputFile {
public:
    // Checks the target and opens what will be written: the temporary file,
    // or the special file itself (a FIFO without a reader waits here for
    // one). Raises EOutputFile.
    explicit OutputFile(std::filesystem::path target,
                        TemporaryFile temporary = TemporaryFile::UnnamedWherePossible);
    // Without Commit: removes the temporary file; the target is as it was.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    OutputKind Kind() const { return kind_; }

    // Writes `bytes`, flushes them to disk and puts the file in the target's
    // place. Once only. Raises EOutputFile; the target is then as it was
    // (a special file may have taken part of the bytes).
    void Commit(std::span<const std::uint8_t> bytes);

private:
    [[noreturn]] void Fail(const std::string& reason) const;
    [[noreturn]] void FailErrno(int error) const;
    // Refuses a second Commit, and one after a failed Commit closed the file.
    void RequireUnwritten() const;
    void Close() noexcept;
#ifdef _WIN32
    // After ReplaceFileW moved the old file away but not the new one in.
    void KeepReplacement(const std::wstring& temporary, unsigned long attributes,
                         unsigned long error);
#endif

    std::filesystem::path target_;   // as given, for messages
    std::filesystem::path resolved_; // the file replaced (a link followed)
    OutputKind kind_ = OutputKind::Replaced;
    bool exists_ = false;           // a regular file is replaced (not created)
    int fd_ = -1;                   // the temporary file, or the special file
    int folder_ = -1;               // the folder of resolved_
    bool appendOnlyFolder_ = false; // names can be added to it, none removed
    std::string temporary_;         // the named temporary file's name, if any
    // The old file's rights, given to the new file after its last write.
    unsigned oldOwner_ = 0, oldGroup_ = 0, oldMode_ = 0;
    bool committed_ = false;
};

} // namespace zembrit::platform
