// What an output path names, found before anything is written: the rules
// that the whole-file writer (output_file.h) and the trace (trace_port.h)
// share. POSIX only.
//
// The path's symbolic links are followed one at a time, as the kernel
// follows them, and two things are looked for on the way:
//
//   a descriptor     a last step into a process's descriptor folder
//                    (/proc/PID/fd/N, /proc/self/fd/N, /dev/fd/N,
//                    /dev/stdout, /dev/stderr, or a link to any of them)
//                    names a descriptor that is already open. It is written
//                    through that descriptor, in place: at its position and
//                    with its append mode, never emptied, created or
//                    replaced, whatever file it leads to.
//   a planted link   a symbolic link in a sticky folder that others may
//                    write (such as /tmp) whose owner is neither this
//                    process's user nor the folder's owner is refused, as
//                    the kernel refuses it where fs.protected_symlinks is
//                    on: another user may have put it there to aim the
//                    write at a file of ours.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

namespace zembrit::platform {

// An open descriptor of a process.
struct DescriptorTarget {
    pid_t process = 0;
    int descriptor = -1;
};

struct TargetPath {
    // Why the path may not be written; empty when it may.
    std::string refusal;
    // The descriptor the path names, if it names one.
    std::optional<DescriptorTarget> descriptor;
    // The path with every link followed (when it names no descriptor). Its
    // last step is no link when it exists; as far as the folders exist.
    std::filesystem::path resolved;
};

TargetPath ExamineTargetPath(const std::filesystem::path& path);

// Why `target` cannot be written through (it is not open, or not for
// writing); empty when it can. Opens nothing.
std::string CheckDescriptorTarget(const DescriptorTarget& target);

struct OpenedDescriptor {
    int fd = -1;         // open for writing, close-on-exec; -1 on a refusal
    std::string refusal; // why it cannot be written through
};

// Opens `target` for writing in place: this process's own descriptor is
// duplicated (so it shares the position and the append mode); another
// process's is opened anew through /proc with its append mode and, when it
// leads to a regular file, at its position.
OpenedDescriptor OpenDescriptorTarget(const DescriptorTarget& target);

} // namespace zembrit::platform
