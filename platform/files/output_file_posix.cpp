#include "platform/files/output_file.h"
#include "platform/files/output_reasons.h"
#include "platform/files/output_target.h"
#include "platform/ports/port_files.h"
#include "platform/process/signal_plan.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zembrit::platform {

using namespace output_reasons;

namespace {

// --- what the target is -----------------------------------------------------

struct Target {
    TargetPath path; // the walk: the folder, the name and what it is
    bool exists = false;
    bool special = false;
    struct stat folder {}; // the folder of the file
    // The folder is append-only: names can be added to it, none removed.
    bool appendOnlyFolder = false;
};

constexpr unsigned kCapChown = 0;  // give a file to any owner and group
constexpr unsigned kCapFowner = 3; // replace anyone's file in a sticky folder

// `capability` in the effective set. Read from /proc, as this layer has no
// capability library.
bool HoldsCapability(unsigned capability) {
#ifdef __linux__
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("CapEff:", 0) == 0) {
            return (std::stoull(line.substr(7), nullptr, 16) >> capability) & 1;
        }
    }
#endif
    return false;
}

bool InOwnGroups(gid_t group) {
    if (group == ::getegid()) {
        return true;
    }
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<std::size_t>(count > 0 ? count : 0));
    const int listed = ::getgroups(count, groups.data());
    return std::find(groups.begin(), groups.begin() + std::max(listed, 0), group) !=
           groups.begin() + std::max(listed, 0);
}

// The new file is this process's; it must be able to give it the old
// file's owner and group, for these never change silently.
void RequireOwnerKept(const std::filesystem::path& given, const struct stat& file,
                      const struct stat& folder) {
    if (HoldsCapability(kCapChown)) {
        return;
    }
    if (file.st_uid != ::geteuid()) {
        Refuse(given, "it belongs to user " + std::to_string(file.st_uid) +
                          ", and this process may not make another user the owner of the new "
                          "file");
    }
    const gid_t newGroup = (folder.st_mode & S_ISGID) ? folder.st_gid : ::getegid();
    if (file.st_gid != newGroup && !InOwnGroups(file.st_gid)) {
        Refuse(given, "its group " + std::to_string(file.st_gid) +
                          " is not one of this process's groups, so the new file could not "
                          "keep it");
    }
}

Target Examine(const std::filesystem::path& given) {
    RequireFileName(given);
    Target target;
    target.path = ExamineTargetPath(given);
    const TargetPath& path = target.path;
    if (!path.refusal.empty()) {
        Refuse(given, path.refusal);
    }
    if (path.descriptorPath) {
        // Written through the descriptor, which grants the writing.
        if (const auto refusal = CheckDescriptorPath(*path.descriptorPath); !refusal.empty()) {
            Refuse(given, refusal);
        }
        target.exists = true;
        target.special = true;
        return target;
    }
    const int folder = path.folder.Get();
    const char* name = path.name.c_str();
    target.exists = path.exists;
    if (!target.exists && path.linked) {
        Refuse(given, "a symbolic link to a file that does not exist");
    }
    if (target.exists) {
        if (S_ISDIR(path.file.st_mode)) {
            RefuseErrno(given, EISDIR);
        }
        if (const auto refusal = PortFileRefusal(path.file, PortFileUse::Write); !refusal.empty()) {
            Refuse(given, refusal);
        }
        target.special = !S_ISREG(path.file.st_mode);
        if (target.special) {
            // Written in place through the name given; the folder is not
            // touched.
            if (::faccessat(folder, name, W_OK, AT_EACCESS) != 0) {
                RefuseErrno(given, errno);
            }
            return target;
        }
    }

    if (::fstat(folder, &target.folder) != 0) {
        RefuseErrno(given, errno);
    }
    // Before the rights: an immutable file or folder denies writing to anyone.
    if (const auto flags = ChangeFlagsOf(folder, ""); flags.immutable || flags.appendOnly) {
        const std::string what = "its folder is " + ChangeFlagsText(flags);
        if (flags.immutable) {
            Refuse(given, what + ", so no file can be made in it");
        }
        if (target.exists) {
            Refuse(given, what + ", so no name in it can be replaced");
        }
        target.appendOnlyFolder = true;
    }
    if (target.exists) {
        if (const auto flags = ChangeFlagsText(ChangeFlagsOf(folder, path.name)); !flags.empty()) {
            Refuse(given, "it is " + flags + ", so it cannot be replaced");
        }
    }
    if (target.exists && ::faccessat(folder, name, W_OK, AT_EACCESS) != 0) {
        RefuseErrno(given, errno); // no write permission: refused as cp refuses it
    }
    if (::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) != 0) {
        RefuseErrno(given, errno);
    }
    const uid_t self = ::geteuid();
    if (target.exists && (target.folder.st_mode & S_ISVTX) && path.file.st_uid != self &&
        target.folder.st_uid != self && !HoldsCapability(kCapFowner)) {
        Refuse(given, "it belongs to another user in a sticky folder, so it cannot be replaced");
    }
    if (target.exists) {
        RequireOwnerKept(given, path.file, target.folder);
    }
    return target;
}

// --- signals while a named temporary file exists ------------------------------

// The one named temporary file that the signal plan removes when a signal
// ends the process. Changed only inside a hold.
class PendingRemoval : public SignalCleanup {
public:
    int folder = -1;
    char name[32] = {};
    void RunOnSignal() noexcept override { ::unlinkat(folder, name, 0); }
};
PendingRemoval gPending;

// Keeps the signal plan off the temporary file while it changes.
using SignalsBlocked = SignalHold;

// Call with the signals blocked.
void WatchPending(int folder, const std::string& name) {
    std::snprintf(gPending.name, sizeof gPending.name, "%s", name.c_str());
    gPending.folder = folder;
    SetSignalCleanup(CleanupSlot::TemporaryFile, &gPending);
}

// Call with the signals blocked.
void UnwatchPending() {
    SetSignalCleanup(CleanupSlot::TemporaryFile, nullptr);
}

// --- the temporary file -------------------------------------------------------

std::string TemporaryName() {
    static std::mt19937 random{std::random_device{}()};
    char name[32];
    std::snprintf(name, sizeof name, ".z%08x.tmp", static_cast<unsigned>(random()));
    return name;
}

bool NoUnnamedFiles(int error) {
    // EISDIR: a kernel older than O_TMPFILE; EOPNOTSUPP: a file system
    // without it.
    return error == EISDIR || error == EOPNOTSUPP || error == EINVAL || error == ENOSYS;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A descriptor shared with another program that made it
            // non-blocking: wait until it takes more.
            pollfd ready{fd, POLLOUT, 0};
            if (::poll(&ready, 1, -1) >= 0 || errno == EINTR) {
                continue;
            }
            return false;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The old file's owner, group and mode on the new file, after its last
// write (a write by a process without CAP_FSETID clears the set-user-ID and
// set-group-ID bits). Returns why they cannot be given, or "".
std::string GiveRights(int fd, uid_t owner, gid_t group, mode_t mode) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) {
        return std::strerror(errno);
    }
    if (now.st_uid != owner || now.st_gid != group) {
        if (::fchown(fd, now.st_uid != owner ? owner : static_cast<uid_t>(-1),
                     now.st_gid != group ? group : static_cast<gid_t>(-1)) != 0) {
            return std::string("the new file cannot keep the owner and group: ") +
                   std::strerror(errno);
        }
    }
    if (::fchmod(fd, mode) != 0) {
        return std::string("the new file cannot keep the mode: ") + std::strerror(errno);
    }
    if (::fstat(fd, &now) != 0) {
        return std::strerror(errno);
    }
    if ((now.st_mode & 07777) != mode) {
        char text[8];
        std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode));
        return std::string("the new file cannot keep the mode ") + text;
    }
    return "";
}

} // namespace

void CheckOutputTarget(const std::filesystem::path& target) {
    Examine(target);
}

OutputFile::OutputFile(std::filesystem::path target, TemporaryFile temporary)
    : target_(std::move(target)) {
    const Target examined = Examine(target_);
    const TargetPath& path = examined.path;
    resolved_ = path.resolved;
    exists_ = examined.exists;
    if (path.descriptorPath) {
        kind_ = OutputKind::InPlace;
        auto opened = OpenDescriptorPath(*path.descriptorPath);
        if (opened.fd < 0) {
            Fail(opened.refusal);
        }
        fd_ = opened.fd;
        return;
    }
    if (examined.special) {
        kind_ = OutputKind::InPlace;
        fd_ = ::openat(path.folder.Get(), path.name.c_str(),
                       O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
        if (fd_ < 0) {
            FailErrno(errno);
        }
        struct stat opened {};
        if (::fstat(fd_, &opened) != 0) {
            const int error = errno;
            Close();
            FailErrno(error);
        }
        if (opened.st_dev != path.file.st_dev || opened.st_ino != path.file.st_ino) {
            Close();
            Fail("it was replaced by another file while being opened");
        }
        return;
    }

    folder_ = ::openat(path.folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) {
        FailErrno(errno);
    }
    appendOnlyFolder_ = examined.appendOnlyFolder;
    // An existing file's contents never show in a file that others may read
    // before it has the old file's rights.
    const mode_t mode = exists_ ? 0600 : 0666;
#ifdef O_TMPFILE
    if (temporary == TemporaryFile::UnnamedWherePossible) {
        fd_ = ::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd_ < 0 && !NoUnnamedFiles(errno)) {
            const int error = errno;
            Close();
            FailErrno(error);
        }
    }
#else
    (void)temporary;
#endif
    if (fd_ < 0 && appendOnlyFolder_) {
        // A named temporary file could be neither renamed nor removed there.
        Close();
        Fail("its folder is append-only (chattr +a), so a new file can be made in it only "
             "without a temporary name, which this file system does not offer");
    }
    for (int attempt = 0; fd_ < 0 && attempt < 100; ++attempt) {
        const std::string name = TemporaryName();
        SignalsBlocked blocked;
        fd_ = ::openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd_ >= 0) {
            temporary_ = name;
            WatchPending(folder_, name);
        } else if (errno != EEXIST) {
            const int error = errno;
            Close();
            FailErrno(error);
        }
    }
    if (fd_ < 0) {
        Close();
        Fail("no free temporary file name");
    }
    oldOwner_ = path.file.st_uid;
    oldGroup_ = path.file.st_gid;
    oldMode_ = path.file.st_mode & 07777;
}

void OutputFile::Close() noexcept {
    if (!temporary_.empty()) {
        SignalsBlocked blocked;
        if (!committed_) {
            ::unlinkat(folder_, temporary_.c_str(), 0);
        }
        UnwatchPending();
        temporary_.clear();
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (folder_ >= 0) {
        ::close(folder_);
        folder_ = -1;
    }
}

void OutputFile::Commit(std::span<const std::uint8_t> bytes) {
    RequireUnwritten();
    if (!WriteAll(fd_, bytes)) {
        FailErrno(errno);
    }
    if (kind_ == OutputKind::InPlace) {
        committed_ = true;
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0 && errno != EINTR) {
            FailErrno(errno);
        }
        return;
    }
    if (exists_) {
        if (const auto refusal = GiveRights(fd_, oldOwner_, oldGroup_, oldMode_);
            !refusal.empty()) {
            Fail(refusal);
        }
    }
    if (::fsync(fd_) != 0) {
        FailErrno(errno);
    }
    const std::string name = resolved_.filename().string();
    {
        // No signal between naming the file and its rename: nothing is left.
        SignalsBlocked blocked;
        if (temporary_.empty()) {
            const std::string self = "/proc/self/fd/" + std::to_string(fd_);
            bool linked = false;
            if (!exists_) {
                linked =
                    ::linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
                if (!linked && (errno != EEXIST || appendOnlyFolder_)) {
                    FailErrno(errno);
                }
            }
            if (!linked) {
                std::string staged;
                for (int attempt = 0; attempt < 100 && staged.empty(); ++attempt) {
                    const std::string candidate = TemporaryName();
                    if (::linkat(AT_FDCWD, self.c_str(), folder_, candidate.c_str(),
                                 AT_SYMLINK_FOLLOW) == 0) {
                        staged = candidate;
                    } else if (errno != EEXIST) {
                        FailErrno(errno);
                    }
                }
                if (staged.empty()) {
                    Fail("no free temporary file name");
                }
                if (::renameat(folder_, staged.c_str(), folder_, name.c_str()) != 0) {
                    const int error = errno;
                    ::unlinkat(folder_, staged.c_str(), 0);
                    FailErrno(error);
                }
            }
        } else {
            if (::renameat(folder_, temporary_.c_str(), folder_, name.c_str()) != 0) {
                FailErrno(errno);
            }
            committed_ = true;
            UnwatchPending();
            temporary_.clear();
        }
        committed_ = true;
    }
    // From here on the target is the new file: a failure no longer leaves
    // it as it was, but only leaves its place on disk unconfirmed.
    const int fd = std::exchange(fd_, -1);
    const bool closed = ::close(fd) == 0;
    const int closeError = errno;
    if (::fsync(folder_) != 0 && errno != EINVAL) {
        ReplacedButNotDurable(target_, errno);
    }
    if (!closed) {
        ReplacedButNotDurable(target_, closeError);
    }
}

} // namespace zembrit::platform
