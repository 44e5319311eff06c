// Writing a result file whole or not at all, with the old file's rights.
//
// What the writer does depends on what the target is when it is made:
//
//   nothing            a new file, with mode 0666 less the umask.
//   a regular file     replaced whole: the bytes go to a temporary file in the
//                      same folder, which takes the old file's mode (and its
//                      owner and group where the process may give them: an
//                      owner or group that cannot be kept takes away the
//                      set-user-ID or set-group-ID bit, and a group that
//                      cannot be kept gets no more than others get); the file
//                      and then the folder are flushed to disk, and only then
//                      does the new file take the target's name. Other hard
//                      links of the old file keep the old bytes: the name
//                      written names the new file, as after an editor's save.
//   a symbolic link    followed: the file it points to is replaced as above
//   to a regular file  and the link stays a link.
//   any other file     (a device such as /dev/null or /dev/stdout, a FIFO,
//   that exists        a socket, a process substitution /dev/fd/N) opened for
//                      writing and written in place; never created, renamed
//                      over, truncated or removed.
//
// Refused with EOutputFile when the writer is made, before any byte is
// produced, so a caller can check before the bytes cost anything: no file
// name; a folder, or a link to one; a link that points nowhere; a missing
// folder or one the process may not write into; a file the process may not
// write (as cp refuses it, whatever the folder allows); a file in a sticky
// folder (such as /tmp) that belongs to someone else and so cannot be
// replaced.
//
// The temporary file: on Linux an unnamed one (O_TMPFILE), given a name only
// once it is complete, so nothing is ever left behind, not even after
// SIGKILL. On a file system without unnamed files, a hidden file with a short
// name (".z" + 8 hex digits + ".tmp", so every target name the file system
// takes works), removed when the writer is dropped without Commit and when
// SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2 or SIGALRM ends
// the process (where that signal still has its default action; one named
// temporary file at a time is covered); SIGKILL leaves it. The target itself
// is never half-written.
//
// On Windows: a regular file is written to a hidden temporary file of the
// same short name form, created exclusively in the target's folder and marked
// for removal when its handle closes (so neither an uncommitted writer nor a
// killed process leaves it); flushed, given the old file's attributes, then
// put in place by ReplaceFileW (which keeps the old file's security), or by
// MoveFileExW with write-through for a new file. Device names (NUL, CON,
// \\.\pipe\NAME) are written in place. Refused besides the above: a
// read-only file, and one another program holds open without sharing.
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
    void Close() noexcept;

    std::filesystem::path target_;   // as given, for messages
    std::filesystem::path resolved_; // the file replaced (a link followed)
    OutputKind kind_ = OutputKind::Replaced;
    bool exists_ = false;   // a regular file is replaced (not created)
    int fd_ = -1;           // the temporary file, or the special file
    int folder_ = -1;       // the folder of resolved_
    std::string temporary_; // the named temporary file's name, if any
    bool committed_ = false;
};

} // namespace zembrit::platform
