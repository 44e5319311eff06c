/*
 * Walks an output path one step at a time by descriptor, and opens or checks the descriptors such
 * a path may name. ExamineTargetPath keeps a queue of steps: a link puts its own steps at the
 * front, and the last step ends the walk with a folder and name, a descriptor path or a refusal. A
 * descriptor path goes on to OpenDescriptorPath, which runs CheckDescriptorPath before opening and
 * tests for port files again on what it opened. Failures come back as text in the result, not as
 * exceptions. The walk observer is the one piece of state kept between calls.
 */
#include "platform/files/output_target.h"

#include "platform/ports/port_files.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace zembrit::platform {

namespace {

// The kernel's limit on links followed in one path.
constexpr int kMaxLinks = 40;

std::function<void(const std::string&)>& WalkStepObserver() {
    static std::function<void(const std::string&)> observer;
    return observer;
}

// A number as the kernel reads the names of /proc: decimal digits, no
// leading zero, and here no more than an int holds.
bool ParseNumber(const std::string& text, int& value) {
    // The first character is tested here because from_chars alone would take "-1" and "007". A
    // lone "0" passes.
    if (text.empty() || text[0] < '0' || text[0] > '9' || (text[0] == '0' && text.size() > 1)) {
        return false;
    }
    // The end must be reached too, or "12a" would read as 12. 2147483648 fails with an
    // out-of-range error where int has 32 bits.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The process whose descriptor folder `folder` is: /proc/PID/fd or
// /proc/PID/task/TID/fd (the links /proc/self and /proc/thread-self have been
// followed to those already).
std::optional<pid_t> DescriptorFolderOf(const std::string& folder) {
    constexpr std::string_view kProc = "/proc/";
    constexpr std::string_view kFd = "/fd";
    // The size test keeps the two parts from sharing a slash: "/proc/fd" has 8 characters, starts
    // with "/proc/" and ends with "/fd", and without the test the length computed below would wrap
    // around (8 - 6 - 3).
    if (folder.rfind(kProc, 0) != 0 || folder.size() < kProc.size() + kFd.size() ||
        folder.compare(folder.size() - kFd.size(), kFd.size(), kFd) != 0) {
        return std::nullopt;
    }
    // "/proc/41/fd" leaves "41"; "/proc/41/task/43/fd" leaves "41/task/43". The task number is
    // only checked for form, and 41 is returned in both cases.
    const std::string middle =
        folder.substr(kProc.size(), folder.size() - kProc.size() - kFd.size());
    const auto slash = middle.find('/');
    int pid = 0, task = 0;
    if (!ParseNumber(middle.substr(0, slash), pid)) {
        return std::nullopt;
    }
    if (slash != std::string::npos) {
        const std::string rest = middle.substr(slash);
        if (rest.rfind("/task/", 0) != 0 || !ParseNumber(rest.substr(6), task)) {
            return std::nullopt;
        }
    }
    return static_cast<pid_t>(pid);
}

// Splits at slashes and drops empty pieces: "a//b/" gives "a", "b", and "/" gives nothing. "." and
// ".." are kept for the walk to handle.
std::deque<std::string> Steps(const std::string& path) {
    std::deque<std::string> steps;
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto end = std::min(path.find('/', start), path.size());
        if (end > start) {
            steps.emplace_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return steps;
}

// The root is the empty string, so "/a" gives "" and "" stays "": going up from the root stays
// there, as it does for the kernel.
std::string ParentOf(const std::string& folder) {
    const auto slash = folder.rfind('/');
    return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}

// The kernel's rule for links in sticky folders that others may write.
bool PlantedLink(const struct stat& link, int folder) {
    struct stat info {};
    if (::fstat(folder, &info) != 0) {
        return false; // the walk goes on and the open reports it
    }
    // Both bits must be set: mode 1777 counts, while 0777 and 1755 do not.
    const mode_t shared = S_ISVTX | S_IWOTH;
    return (info.st_mode & shared) == shared && link.st_uid != ::geteuid() &&
           link.st_uid != info.st_uid;
}

TargetPath Refused(std::string reason) {
    TargetPath result;
    result.refusal = std::move(reason);
    return result;
}

TargetPath RefusedErrno(int error) {
    return Refused(std::strerror(error));
}

// The lines "pos:" and "flags:" of /proc/PID/fdinfo/N.
struct DescriptorInfo {
    int error = 0; // why they could not be read
    long long position = 0;
    int flags = 0;
};

DescriptorInfo ReadDescriptorInfo(const DescriptorPath& target) {
    DescriptorInfo info;
    const std::string path =
        "/proc/" + std::to_string(target.process) + "/fdinfo/" + std::to_string(target.descriptor);
    // Asked before the stream is opened, because a failed stream does not say why it failed.
    if (::access(path.c_str(), R_OK) != 0) {
        // No such entry: the descriptor is not open (or the process is gone).
        info.error = errno == ENOENT ? EBADF : errno;
        return info;
    }
    std::ifstream in(path);
    bool havePosition = false, haveFlags = false;
    for (std::string line; std::getline(in, line);) {
        const auto colon = line.find(':');
        const std::string key = line.substr(0, colon);
        const auto start = line.find_first_not_of(" \t", colon + 1);
        const std::string value = start == std::string::npos ? "" : line.substr(start);
        if (key == "pos") {
            havePosition =
                std::from_chars(value.data(), value.data() + value.size(), info.position).ec ==
                std::errc();
        } else if (key == "flags") {
            // The flags are printed in octal, hence base 8: "02001" is read as 1025.
            haveFlags =
                std::from_chars(value.data(), value.data() + value.size(), info.flags, 8).ec ==
                std::errc();
        }
    }
    // A process that ends between the access check and the read can leave either line missing;
    // that counts as a descriptor that is not open.
    if (!havePosition || !haveFlags) {
        info.error = EBADF;
    }
    return info;
}

bool OwnProcess(const DescriptorPath& target) {
    return target.process == ::getpid();
}

// The descriptor opened is a port's file after all (the name changed since
// it was checked): refused.
OpenedDescriptor RecheckedForPorts(OpenedDescriptor opened) {
    // A failed open passes through with the refusal it already carries.
    if (opened.fd < 0) {
        return opened;
    }
    if (auto refusal = PortFileRefusalOf(opened.fd, PortFileUse::Write); !refusal.empty()) {
        ::close(opened.fd);
        opened.fd = -1;
        opened.refusal = std::move(refusal);
    }
    return opened;
}

} // namespace

OwnedDescriptor& OwnedDescriptor::operator=(OwnedDescriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        // Release leaves the other object at -1, so just one of the two closes the descriptor.
        fd_ = other.Release();
    }
    return *this;
}

OwnedDescriptor::~OwnedDescriptor() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void SetWalkStepObserver(std::function<void(const std::string& walked)> observer) {
    WalkStepObserver() = std::move(observer);
}

// `current` (the descriptor) and `folder` (its text) must move together. Files are opened through
// the descriptor alone; the text serves messages, the observer and the recognition of descriptor
// folders in /proc.
TargetPath ExamineTargetPath(const std::filesystem::path& path) {
    const std::string text = path.string();
    if (text.empty() || text.back() == '/') {
        return Refused("no file name");
    }
    std::string folder; // walked so far, absolute, no trailing slash
    const bool absolute = text[0] == '/';
    if (!absolute) {
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd) != nullptr) {
            // The root is held as "", so that adding "/" and a step gives "/x" and not "//x".
            folder = cwd == std::string("/") ? "" : cwd;
        }
    }
    OwnedDescriptor current(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (current.Get() < 0) {
        return RefusedErrno(errno);
    }
    auto steps = Steps(text);
    int links = 0;
    bool linked = false;
    while (!steps.empty()) {
        const std::string step = steps.front();
        steps.pop_front();
        const bool last = steps.empty();
        if ((step == "." || step == "..") && last) {
            return RefusedErrno(EISDIR);
        }
        if (step == ".") {
            continue;
        }
        // Goes to the real parent of the folder reached, after links, and not to the previous step
        // of the text as written.
        if (step == "..") {
            current = OwnedDescriptor(
                ::openat(current.Get(), "..", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (current.Get() < 0) {
                return RefusedErrno(errno);
            }
            folder = ParentOf(folder);
            continue;
        }
        int number = 0;
        // Tested before the step is opened, since entries of a descriptor folder appear as links
        // and would otherwise be followed to a file. "/dev/stdout" linked to "/proc/self/fd/1" in
        // process 41 arrives here with folder "/proc/41/fd" and step "1", giving process 41,
        // descriptor 1.
        if (last && ParseNumber(step, number)) {
            if (const auto process = DescriptorFolderOf(folder)) {
                TargetPath result;
                result.descriptorPath = DescriptorPath{*process, number};
                return result;
            }
        }
        // With O_PATH, O_NOFOLLOW opens the link itself instead of failing, so the checks and the
        // read below concern the same link.
        OwnedDescriptor opened(
            ::openat(current.Get(), step.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat info {};
        if (opened.Get() < 0) {
            // Only the last step may be missing; a missing folder on the way is refused.
            if (errno == ENOENT && last) {
                // A new file (or, through a link, a link to nothing).
                TargetPath result;
                result.linked = linked;
                result.name = step;
                result.folder = std::move(current);
                result.resolved = folder + "/" + step;
                return result;
            }
            return RefusedErrno(errno);
        }
        if (::fstat(opened.Get(), &info) != 0) {
            return RefusedErrno(errno);
        }
        const std::string next = folder + "/" + step;
        if (S_ISLNK(info.st_mode)) {
            // Counted over the whole walk, so a link to itself ends here at the 41st turn.
            if (++links > kMaxLinks) {
                return RefusedErrno(ELOOP);
            }
            if (PlantedLink(info, current.Get())) {
                return Refused("the symbolic link " + next +
                               " belongs to another user in a sticky folder that others may "
                               "write, so it is not followed");
            }
            // Links in /proc report size 0, hence the fallback of 4096. The extra byte reveals a
            // cut-off read, which readlinkat does not report: for size 12 the buffer is 13, and a
            // length of 13 means the target may be longer.
            std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096) + 1,
                               '\0');
            const auto length = ::readlinkat(opened.Get(), "", target.data(), target.size());
            if (length < 0) {
                return RefusedErrno(errno);
            }
            if (static_cast<std::size_t>(length) >= target.size()) {
                return RefusedErrno(ENAMETOOLONG);
            }
            target.resize(static_cast<std::size_t>(length));
            // An absolute target restarts at the root; a relative one goes on from the folder that
            // holds the link.
            if (!target.empty() && target[0] == '/') {
                current = OwnedDescriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (current.Get() < 0) {
                    return RefusedErrno(errno);
                }
                folder.clear();
            }
            auto stepsOfLink = Steps(target);
            if (stepsOfLink.empty()) {
                return RefusedErrno(ENOENT);
            }
            // Only a link in the last place counts: a linked folder in the middle leaves this
            // false. Once set it stays set while the link's own steps are walked.
            linked = linked || last;
            // The link's steps go before those still waiting: "x/y" with "z" left gives x, y, z.
            steps.insert(steps.begin(), stepsOfLink.begin(), stepsOfLink.end());
            continue;
        }
        // Whatever exists under the last name is returned, even a folder; its kind is for the
        // caller to read from `file`.
        if (last) {
            TargetPath result;
            result.exists = true;
            result.file = info;
            result.linked = linked;
            result.name = step;
            result.folder = std::move(current);
            result.resolved = next;
            return result;
        }
        if (!S_ISDIR(info.st_mode)) {
            return RefusedErrno(ENOTDIR);
        }
        current = std::move(opened);
        folder = next;
        // Calling an empty std::function would throw, so it is tested first.
        if (WalkStepObserver()) {
            WalkStepObserver()(folder);
        }
    }
    return RefusedErrno(EISDIR); // only steps that stay where they are: a folder
}

std::string CheckDescriptorPath(const DescriptorPath& target) {
    int flags = 0;
    if (OwnProcess(target)) {
        flags = ::fcntl(target.descriptor, F_GETFL);
        if (flags < 0) {
            return std::strerror(errno);
        }
    } else {
        const auto info = ReadDescriptorInfo(target);
        if (info.error != 0) {
            return std::strerror(info.error);
        }
        flags = info.flags;
    }
#ifdef O_PATH
    // Tested apart from the access mode, because an O_PATH descriptor cannot be written whatever
    // that mode says.
    if (flags & O_PATH) {
        return "the descriptor is not open for writing";
    }
#endif
    // O_RDONLY is 0 on Linux and cannot be tested as a bit, so the access mode is masked out and
    // compared.
    if ((flags & O_ACCMODE) == O_RDONLY) {
        return "the descriptor is not open for writing";
    }
    struct stat file {};
    const int found = OwnProcess(target) ? ::fstat(target.descriptor, &file)
                                         : ::stat(("/proc/" + std::to_string(target.process) +
                                                   "/fd/" + std::to_string(target.descriptor))
                                                      .c_str(),
                                                  &file);
    return found == 0 ? PortFileRefusal(file, PortFileUse::Write) : "";
}

OpenedDescriptor OpenDescriptorPath(const DescriptorPath& target) {
    OpenedDescriptor opened;
    opened.refusal = CheckDescriptorPath(target);
    if (!opened.refusal.empty()) {
        return opened;
    }
    if (OwnProcess(target)) {
        // The duplicate shares one open file description with the original, so writes through
        // either move the same position.
        opened.fd = ::fcntl(target.descriptor, F_DUPFD_CLOEXEC, 0);
        if (opened.fd < 0) {
            opened.refusal = std::strerror(errno);
        }
        return RecheckedForPorts(std::move(opened));
    }
    const auto info = ReadDescriptorInfo(target);
    const std::string path =
        "/proc/" + std::to_string(target.process) + "/fd/" + std::to_string(target.descriptor);
    // Without O_CREAT and O_TRUNC the contents stay as they are. O_NOCTTY keeps a terminal from
    // becoming this process's controlling one.
    opened.fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (info.flags & O_APPEND));
    if (opened.fd < 0) {
        opened.refusal = std::strerror(errno);
        return opened;
    }
    struct stat file {};
    // A new open starts at 0, so a regular file is moved to the recorded position, such as 120 for
    // "pos: 120". Append mode writes at the end anyway, and pipes and terminals cannot seek.
    if (::fstat(opened.fd, &file) != 0 ||
        (S_ISREG(file.st_mode) && !(info.flags & O_APPEND) &&
         ::lseek(opened.fd, static_cast<off_t>(info.position), SEEK_SET) < 0)) {
        // The reason is taken before close, which may change errno.
        opened.refusal = std::strerror(errno);
        ::close(opened.fd);
        opened.fd = -1;
    }
    return RecheckedForPorts(std::move(opened));
}

ChangeFlags ChangeFlagsOf(int folder, const std::string& name) {
    ChangeFlags flags;
    struct statx info {};
    // An empty name needs AT_EMPTY_PATH to mean the descriptor itself. The requested mask is 0
    // because only the attributes are used.
    if (::statx(folder, name.c_str(), name.empty() ? AT_EMPTY_PATH : AT_SYMLINK_NOFOLLOW, 0,
                &info) != 0) {
        return flags;
    }
    // A bit the file system does not support is masked off and counts as not set.
    const auto attributes = info.stx_attributes & info.stx_attributes_mask;
    flags.appendOnly = (attributes & STATX_ATTR_APPEND) != 0;
    flags.immutable = (attributes & STATX_ATTR_IMMUTABLE) != 0;
    return flags;
}

// Immutable is named alone when both flags are set, being the stricter of the two.
std::string ChangeFlagsText(const ChangeFlags& flags) {
    return flags.immutable    ? "immutable (chattr +i)"
           : flags.appendOnly ? "append-only (chattr +a)"
                              : "";
}

} // namespace zembrit::platform
