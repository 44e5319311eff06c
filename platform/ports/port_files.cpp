/*
 * Keeps a process-wide list of the files held open to reach ports and refuses any file that is one
 * of them. HeldPortFile adds an entry and its destructor removes it; the refusal functions search
 * the list, and one mutex guards every access.
 */
#include "platform/ports/port_files.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace zembrit::platform {

namespace {

struct Held {
    struct stat file;
    std::string path;
};

std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

std::vector<Held>& HeldFiles() {
    static std::vector<Held> held;
    return held;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    if (a.st_dev == b.st_dev && a.st_ino == b.st_ino) {
        // Device and inode together identify a file, whatever name it was opened by.
        return true;
    }
    // Another node of the same device (a copy made with mknod).
    return S_ISCHR(a.st_mode) && S_ISCHR(b.st_mode) && a.st_rdev == b.st_rdev;
}

} // namespace

HeldPortFile::HeldPortFile(int fd, std::string path) {
    // On failure held_ stays false, so the destructor leaves the list alone. The descriptor is
    // only examined, never closed here.
    if (fd < 0 || ::fstat(fd, &file_) != 0) {
        return;
    }
    held_ = true;
    const std::lock_guard guard(Lock());
    HeldFiles().push_back({file_, std::move(path)});
}

HeldPortFile::~HeldPortFile() {
    if (!held_) {
        return;
    }
    const std::lock_guard guard(Lock());
    auto& held = HeldFiles();
    // Matches the exact file, not the device number as SameFile does, so an entry for another node
    // of the device stays. Two guards on one file have two entries, and each removes one.
    const auto it = std::find_if(held.begin(), held.end(), [this](const Held& h) {
        return h.file.st_dev == file_.st_dev && h.file.st_ino == file_.st_ino;
    });
    if (it != held.end()) {
        held.erase(it);
    }
}

std::string PortFileRefusal(const struct stat& file, PortFileUse use) {
    const std::lock_guard guard(Lock());
    for (const auto& held : HeldFiles()) {
        if (SameFile(file, held.file)) {
            return "it is " + held.path + ", which this program holds open to reach the port: " +
                   (use == PortFileUse::Write ? "writing it would write to"
                                              : "reading it would read") +
                   " the machine's I/O ports";
        }
    }
    return "";
}

std::string PortFileRefusalOf(int fd, PortFileUse use) {
    struct stat file {};
    if (::fstat(fd, &file) != 0) {
        return "";
    }
    return PortFileRefusal(file, use);
}

} // namespace zembrit::platform
