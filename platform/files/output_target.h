// What an output path names, found before anything is written: the rules
// that the whole-file writer (output_file.h) and the trace (platform/ports/trace_port.h)
// share. POSIX only.
//
// The path is walked one step at a time by descriptor, as the kernel walks
// it: each step is opened relative to the folder already open, without
// following it (O_PATH, O_NOFOLLOW), checked through that descriptor, and
// used for the next step; a symbolic link is read through its own descriptor
// and its steps are taken in its place. So a name changed meanwhile (a folder
// swapped for a link) cannot redirect the walk: the folder the file is
// written in is the one that was checked, and the file is opened in it by
// name without following a link. On the way these are looked for:
//
//   no file name     an empty path, or one that ends in "/" (as the kernel
//                    refuses "d/x/" for a file), is refused.
//   descriptor path  a last step into a process's descriptor folder
//                    (/proc/PID/fd/N, /proc/self/fd/N, /dev/fd/N,
//                    /dev/stdout, /dev/stderr, or a link to any of them)
//                    names a descriptor that is already open. It is written
//                    through that descriptor, in place: at its position and
//                    with its append mode, never emptied, created or
//                    replaced, whatever file it leads to. N is read as the
//                    kernel reads it: decimal digits without a leading zero
//                    that fit an int; any other name there is no descriptor.
//   a planted link   a symbolic link in a sticky folder that others may
//                    write (such as /tmp) whose owner is neither this
//                    process's user nor the folder's owner is refused, as
//                    the kernel refuses it where fs.protected_symlinks is
//                    on: another user may have put it there to aim the
//                    write at a file of ours.
//   a port's file    a descriptor, or a file, that is one this process
//                    reaches its port through (platform/ports/port_files.h) is refused.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace zembrit::platform {

// A path that names an open descriptor of a process (/proc/PID/fd/N,
// /dev/fd/N, /dev/stdout, ...): the process and the descriptor's number.
struct DescriptorPath {
    pid_t process = 0;
    int descriptor = -1;
};

// A descriptor owned: closed when dropped.
class OwnedDescriptor {
public:
    OwnedDescriptor() = default;
    explicit OwnedDescriptor(int fd) : fd_(fd) {}
    OwnedDescriptor(OwnedDescriptor&& other) noexcept : fd_(other.Release()) {}
    OwnedDescriptor& operator=(OwnedDescriptor&& other) noexcept;
    ~OwnedDescriptor();
    int Get() const { return fd_; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_ = -1;
};

struct TargetPath {
    // Why the path may not be written; empty when it may.
    std::string refusal;
    // The descriptor the path names, if it is a descriptor path.
    std::optional<DescriptorPath> descriptorPath;

    // Otherwise: the folder the file is in, as the walk reached it (an
    // O_PATH descriptor), and the file's name in it.
    OwnedDescriptor folder;
    std::string name;
    // Whether the name exists, and what it is then: never a symbolic link.
    bool exists = false;
    struct stat file {};
    // The last step came from a symbolic link: when the name does not
    // exist, the path is a link to nothing.
    bool linked = false;
    // The path with every link followed, for messages.
    std::filesystem::path resolved;
};

TargetPath ExamineTargetPath(const std::filesystem::path& path);

// Why `target` cannot be written through (it is not open, not for writing,
// or a port's file); empty when it can. Opens nothing.
std::string CheckDescriptorPath(const DescriptorPath& target);

struct OpenedDescriptor {
    int fd = -1;         // open for writing, close-on-exec; -1 on a refusal
    std::string refusal; // why it cannot be written through
};

// Opens `target` for writing in place: this process's own descriptor is
// duplicated (so it shares the position and the append mode); another
// process's is opened anew through /proc with its append mode and, when it
// leads to a regular file, at its position. What is opened is checked again
// for being a port's file.
OpenedDescriptor OpenDescriptorPath(const DescriptorPath& target);

// The flags chattr sets that keep a file, or a folder's names, as they are.
struct ChangeFlags {
    bool appendOnly = false; // chattr +a
    bool immutable = false;  // chattr +i
};

// The flags of `name` in the folder `folder` (not following a link), or of
// the folder itself when `name` is empty. None where the file system does
// not report them.
ChangeFlags ChangeFlagsOf(int folder, const std::string& name);

// "immutable (chattr +i)", "append-only (chattr +a)" or "".
std::string ChangeFlagsText(const ChangeFlags& flags);

// Tests only: called after each step of a walk has been opened and checked,
// before the next one is opened, with the path walked so far (links
// followed). Empty: none.
void SetWalkStepObserver(std::function<void(const std::string& walked)> observer);

} // namespace zembrit::platform
