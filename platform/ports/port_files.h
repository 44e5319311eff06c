// The files through which this process reaches its ports (Linux's
// /dev/port), which no output, trace or file to read may be.
//
// A port device stays open for the whole run, and every open descriptor of a
// process has names (/dev/fd/N, /proc/self/fd/N, /proc/thread-self/fd/N,
// /proc/PID/fd/N) that no process can take away: Linux has no way to hide a
// descriptor from its own process. Writing a block or a trace to such a name,
// or reading one to compare, would write or read I/O ports from 0 up (the
// interrupt and DMA controllers, the timer, the clock). So a file is compared
// with the held ones once it is open, by what it is, not by its name: the
// same file (device and inode), or for a character device the same device
// number, under any name. POSIX only.
//
// The registry is the process's, as its descriptors are: a file held by one
// window's port is refused for every writer of the process.
#pragma once

#include <string>
#include <sys/stat.h>

namespace zembrit::platform {

// Holds the open file `fd` (at `path`, for messages) as a port's file for the
// lifetime of the guard. Nothing is held when fd is not open.
class HeldPortFile {
public:
    HeldPortFile(int fd, std::string path);
    ~HeldPortFile();
    HeldPortFile(const HeldPortFile&) = delete;
    HeldPortFile& operator=(const HeldPortFile&) = delete;

private:
    bool held_ = false;
    struct stat file_ {};
};

enum class PortFileUse { Write, Read };

// Why the file with status `file` may not be written (or read): it is a
// port's file; "" when it is none.
std::string PortFileRefusal(const struct stat& file, PortFileUse use);
// The same for the open descriptor `fd` (fstat failing: "").
std::string PortFileRefusalOf(int fd, PortFileUse use);

} // namespace zembrit::platform
