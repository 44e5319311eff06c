#include "platform/output_file.h"
#include "platform/output_reasons.h"
#include "platform/signal_plan.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zembrit::platform {

using namespace output_reasons;

namespace {

// --- what the target is -----------------------------------------------------

struct Target {
    std::filesystem::path resolved; // a symbolic link followed
    bool exists = false;
    bool special = false;
    struct stat file {};   // when it exists
    struct stat folder {}; // the folder of `resolved`
};

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    const auto parent = path.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

// The file a link leads to, followed by the kernel (which applies its own
// protection of links in sticky folders).
std::filesystem::path FollowLink(const std::filesystem::path& target) {
    const int fd = ::open(target.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) {
        RefuseErrno(target, errno);
    }
    char buffer[4096];
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const auto length = ::readlink(self.c_str(), buffer, sizeof buffer - 1);
    ::close(fd);
    if (length > 0 && buffer[0] == '/') {
        return std::string(buffer, static_cast<std::size_t>(length));
    }
    std::error_code error;
    auto resolved = std::filesystem::canonical(target, error);
    if (error) {
        Refuse(target, error.message());
    }
    return resolved;
}

// CAP_FOWNER in the effective set: it lets a process replace anyone's file in
// a sticky folder. Read from /proc, as this layer has no capability library.
bool HoldsFileOwnerCapability() {
#ifdef __linux__
    constexpr unsigned kCapFowner = 3;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("CapEff:", 0) == 0) {
            return (std::stoull(line.substr(7), nullptr, 16) >> kCapFowner) & 1;
        }
    }
#endif
    return false;
}

Target Examine(const std::filesystem::path& given) {
    RequireFileName(given);
    Target target;
    target.resolved = given;
    struct stat link {};
    if (::lstat(given.c_str(), &link) == 0) {
        if (S_ISLNK(link.st_mode)) {
            if (::stat(given.c_str(), &target.file) != 0) {
                if (errno == ENOENT) {
                    Refuse(given, "a symbolic link to a file that does not exist");
                }
                RefuseErrno(given, errno);
            }
        } else {
            target.file = link;
        }
        target.exists = true;
        if (S_ISDIR(target.file.st_mode)) {
            RefuseErrno(given, EISDIR);
        }
        target.special = !S_ISREG(target.file.st_mode);
        if (target.special) {
            // Written in place through the name given (/dev/stdout leads to
            // a pipe, which has no path); the folder is not touched.
            if (::faccessat(AT_FDCWD, given.c_str(), W_OK, AT_EACCESS) != 0) {
                RefuseErrno(given, errno);
            }
            return target;
        }
        if (S_ISLNK(link.st_mode)) {
            target.resolved = FollowLink(given);
        }
    } else if (errno != ENOENT) {
        RefuseErrno(given, errno);
    }

    const auto folder = FolderOf(target.resolved);
    if (::stat(folder.c_str(), &target.folder) != 0) {
        RefuseErrno(given, errno);
    }
    if (!S_ISDIR(target.folder.st_mode)) {
        RefuseErrno(given, ENOTDIR);
    }
    if (target.exists && ::faccessat(AT_FDCWD, target.resolved.c_str(), W_OK, AT_EACCESS) != 0) {
        RefuseErrno(given, errno); // no write permission: refused as cp refuses it
    }
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        RefuseErrno(given, errno);
    }
    const uid_t self = ::geteuid();
    if (target.exists && (target.folder.st_mode & S_ISVTX) && target.file.st_uid != self &&
        target.folder.st_uid != self && !HoldsFileOwnerCapability()) {
        Refuse(given, "it belongs to another user in a sticky folder, so it cannot be replaced");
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

// The old file's mode, owner and group on the new file, as far as allowed.
void TakeRights(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        ::fchown(fd, static_cast<uid_t>(-1), old.st_gid); // a group of ours
    }
    struct stat now {};
    ::fstat(fd, &now);
    mode_t mode = old.st_mode & 07777;
    if (now.st_uid != old.st_uid) {
        mode &= ~static_cast<mode_t>(S_ISUID);
    }
    if (now.st_gid != old.st_gid) {
        // Another group: it gets no more than others get.
        const mode_t others = mode & S_IRWXO;
        mode =
            (mode & ~static_cast<mode_t>(S_ISGID | S_IRWXG)) | ((mode & S_IRWXG) & (others << 3));
    }
    ::fchmod(fd, mode);
}

} // namespace

void CheckOutputTarget(const std::filesystem::path& target) {
    Examine(target);
}

OutputFile::OutputFile(std::filesystem::path target, TemporaryFile temporary)
    : target_(std::move(target)) {
    const Target examined = Examine(target_);
    resolved_ = examined.resolved;
    exists_ = examined.exists;
    if (examined.special) {
        kind_ = OutputKind::InPlace;
        fd_ = ::open(resolved_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0) {
            FailErrno(errno);
        }
        struct stat opened {};
        if (::fstat(fd_, &opened) == 0 && S_ISREG(opened.st_mode)) {
            Close();
            Fail("it was replaced by a regular file while being opened");
        }
        return;
    }

    const auto folder = FolderOf(resolved_);
    folder_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) {
        FailErrno(errno);
    }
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
    if (exists_) {
        TakeRights(fd_, examined.file);
    }
}

OutputFile::~OutputFile() {
    Close();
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

void OutputFile::Fail(const std::string& reason) const {
    Refuse(target_, reason);
}

void OutputFile::FailErrno(int error) const {
    RefuseErrno(target_, error);
}

void OutputFile::Commit(std::span<const std::uint8_t> bytes) {
    if (fd_ < 0 || committed_) {
        Fail("the file was already written");
    }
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
                if (!linked && errno != EEXIST) {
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
    const int fd = std::exchange(fd_, -1);
    const bool closed = ::close(fd) == 0;
    if (::fsync(folder_) != 0 && errno != EINVAL) {
        FailErrno(errno);
    }
    if (!closed) {
        FailErrno(errno);
    }
}

} // namespace zembrit::platform
