/*
 * Walks an output path one step at a time and settles whether it names an open descriptor, is
 * refused, or comes out as a path free of links. ExamineTargetPath holds the folder reached so far
 * and a queue of steps still to take; a link puts the steps of its text at the front of that
 * queue. A descriptor found this way goes to CheckDescriptorTarget, which judges its flags, and to
 * OpenDescriptorTarget, which repeats that check before it duplicates or reopens. Failures during
 * the walk end it without a refusal, so that the later open gives the system's own reason.
 */
#include "platform/output_target.h"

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

// The whole text must be digits: from_chars alone would take "-1" and would stop quietly after the
// 12 of "12a". A number too large for long long fails too. On failure `value` may already have
// been changed.
bool ParseNumber(const std::string& text, long long& value) {
    if (text.empty() || text[0] < '0' || text[0] > '9') {
        return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The process whose descriptor folder `folder` is: /proc/PID/fd or
// /proc/PID/task/TID/fd (the links /proc/self and /proc/thread-self have been
// followed to those already).
std::optional<pid_t> DescriptorFolderOf(const std::string& folder) {
    constexpr std::string_view kProc = "/proc/";
    constexpr std::string_view kFd = "/fd";
    // The length test keeps prefix and suffix from sharing a slash: "/proc/fd" has 8 characters,
    // one short of 6 + 3, and the count for substr below would wrap around.
    if (folder.rfind(kProc, 0) != 0 || folder.size() < kProc.size() + kFd.size() ||
        folder.compare(folder.size() - kFd.size(), kFd.size(), kFd) != 0) {
        return std::nullopt;
    }
    const std::string middle =
        folder.substr(kProc.size(), folder.size() - kProc.size() - kFd.size());
    // The middle is "1234" or "1234/task/1240". Without a slash, substr(0, npos) takes all of it.
    const auto slash = middle.find('/');
    long long pid = 0, task = 0;
    if (!ParseNumber(middle.substr(0, slash), pid)) {
        return std::nullopt;
    }
    // The thread number is checked but dropped, so /proc/1234/task/1240/fd gives process 1234.
    if (slash != std::string::npos) {
        const std::string rest = middle.substr(slash);
        if (rest.rfind("/task/", 0) != 0 || !ParseNumber(rest.substr(6), task)) {
            return std::nullopt;
        }
    }
    return static_cast<pid_t>(pid);
}

// Empty steps are dropped, so "//a/b/" gives "a" and "b".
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

// The root is the empty string here, and its parent is the empty string again, so ".." at the root
// stays there.
std::string ParentOf(const std::string& folder) {
    const auto slash = folder.rfind('/');
    return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}

// The kernel's rule for links in sticky folders that others may write.
bool PlantedLink(const struct stat& link, const std::string& folder) {
    struct stat info {};
    if (::stat(folder.empty() ? "/" : folder.c_str(), &info) != 0) {
        return false; // the walk goes on and the open reports it
    }
    const mode_t shared = S_ISVTX | S_IWOTH;
    // In a /tmp of root's with mode 1777, user 1000 may follow links of their own and of root, but
    // not one of user 1001.
    return (info.st_mode & shared) == shared && link.st_uid != ::geteuid() &&
           link.st_uid != info.st_uid;
}

// The lines "pos:" and "flags:" of /proc/PID/fdinfo/N.
struct DescriptorInfo {
    int error = 0; // why they could not be read
    long long position = 0;
    int flags = 0;
};

// Reads lines such as "pos:\t42". Both lines must be present and parse; otherwise the descriptor
// counts as not open.
DescriptorInfo ReadDescriptorInfo(const DescriptorTarget& target) {
    DescriptorInfo info;
    const std::string path =
        "/proc/" + std::to_string(target.process) + "/fdinfo/" + std::to_string(target.descriptor);
    // access comes first because it sets errno, which a failed ifstream is not bound to do.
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
            // The kernel prints the flags in octal: 02001 is O_APPEND with O_WRONLY on x86, and
            // read as decimal it would give other bits.
            haveFlags =
                std::from_chars(value.data(), value.data() + value.size(), info.flags, 8).ec ==
                std::errc();
        }
    }
    if (!havePosition || !haveFlags) {
        info.error = EBADF;
    }
    return info;
}

bool OwnProcess(const DescriptorTarget& target) {
    return target.process == ::getpid();
}

} // namespace

TargetPath ExamineTargetPath(const std::filesystem::path& path) {
    TargetPath result;
    std::string folder; // followed so far, absolute, no trailing slash
    const std::string text = path.string();
    // A relative path starts from the working directory. "/" becomes the empty string, as each
    // step adds its own slash.
    if (text.empty() || text[0] != '/') {
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd) == nullptr) {
            result.resolved = path; // the open reports what is wrong
            return result;
        }
        folder = cwd == std::string("/") ? "" : cwd;
    }
    auto steps = Steps(text);
    int links = 0;
    while (!steps.empty()) {
        const std::string step = steps.front();
        steps.pop_front();
        if (step == ".") {
            continue;
        }
        if (step == "..") {
            // Cutting the text is right here because `folder` holds no links any more: the parent
            // is that of the link's destination, as in the kernel.
            folder = ParentOf(folder);
            continue;
        }
        long long number = 0;
        // This comes before lstat, since entries of a descriptor folder are links themselves and
        // their text, such as "pipe:[81]", need not be a path. /dev/stdout reaches this point
        // through /proc/self/fd/1 and then /proc/1234/fd/1. A number with steps after it is an
        // ordinary folder name.
        if (steps.empty() && ParseNumber(step, number)) {
            if (const auto process = DescriptorFolderOf(folder)) {
                result.descriptor = DescriptorTarget{*process, static_cast<int>(number)};
                return result;
            }
        }
        const std::string next = folder + "/" + step;
        struct stat info {};
        const bool found = ::lstat(next.c_str(), &info) == 0;
        if (found && !S_ISLNK(info.st_mode)) {
            folder = next;
            continue;
        }
        // A missing step does not count as a link. The fortieth link is still followed; the next
        // one ends the walk.
        if (!found || ++links > kMaxLinks) {
            // The rest as written: what does not exist (or loops) is for
            // the open to report.
            folder = next;
            // The remaining steps are not interpreted, so a ".." after a missing folder stays in
            // the path.
            for (const auto& rest : steps) {
                folder += "/" + rest;
            }
            break;
        }
        if (PlantedLink(info, folder)) {
            result.refusal = "the symbolic link " + next +
                             " belongs to another user in a sticky folder that others may write, "
                             "so it is not followed";
            return result;
        }
        // readlink cuts long text without an error. The extra byte shows this: a full buffer means
        // that the link grew after lstat. Some links under /proc report size 0, hence the 4096.
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096) + 1,
                           '\0');
        const auto length = ::readlink(next.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
            folder = next; // changed meanwhile: the open decides
            break;
        }
        target.resize(static_cast<std::size_t>(length));
        // An absolute link starts again from the root; a relative one goes on from the folder that
        // holds the link, which `folder` still is.
        if (!target.empty() && target[0] == '/') {
            folder.clear();
        }
        auto linked = Steps(target);
        // With /a/link/x and a link to "b/c", the queue becomes b, c, x while `folder` is /a.
        steps.insert(steps.begin(), linked.begin(), linked.end());
    }
    result.resolved = folder.empty() ? std::string("/") : folder;
    return result;
}

std::string CheckDescriptorTarget(const DescriptorTarget& target) {
    int flags = 0;
    if (OwnProcess(target)) {
        // fcntl asks about our own descriptor directly, so this branch does not need /proc.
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
    // An O_PATH descriptor allows no writes, whatever its access bits say.
    if (flags & O_PATH) {
        return "the descriptor is not open for writing";
    }
#endif
    // O_RDONLY is 0 on Linux, so it can't be tested as a bit; the access bits are masked out and
    // compared.
    if ((flags & O_ACCMODE) == O_RDONLY) {
        return "the descriptor is not open for writing";
    }
    return "";
}

OpenedDescriptor OpenDescriptorTarget(const DescriptorTarget& target) {
    OpenedDescriptor opened;
    opened.refusal = CheckDescriptorTarget(target);
    if (!opened.refusal.empty()) {
        return opened;
    }
    if (OwnProcess(target)) {
        // The duplicate has its own number, so closing it leaves the original descriptor open.
        opened.fd = ::fcntl(target.descriptor, F_DUPFD_CLOEXEC, 0);
        if (opened.fd < 0) {
            opened.refusal = std::strerror(errno);
        }
        return opened;
    }
    const auto info = ReadDescriptorInfo(target);
    const std::string path =
        "/proc/" + std::to_string(target.process) + "/fd/" + std::to_string(target.descriptor);
    // Neither O_CREAT nor O_TRUNC is given, so the contents stay. O_NOCTTY keeps a terminal from
    // becoming our controlling one.
    opened.fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (info.flags & O_APPEND));
    if (opened.fd < 0) {
        opened.refusal = std::strerror(errno);
        return opened;
    }
    struct stat file {};
    // A new open starts at position 0 and would overwrite the beginning of a regular file. Append
    // mode needs no seek, and pipes and terminals have no position to restore.
    if (::fstat(opened.fd, &file) != 0 ||
        (S_ISREG(file.st_mode) && !(info.flags & O_APPEND) &&
         ::lseek(opened.fd, static_cast<off_t>(info.position), SEEK_SET) < 0)) {
        // The reason is taken before close, which may change errno.
        opened.refusal = std::strerror(errno);
        ::close(opened.fd);
        opened.fd = -1;
    }
    return opened;
}

} // namespace zembrit::platform
