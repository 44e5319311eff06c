// The path rules that the whole-file writer (--output) and the trace share,
// run through both: the port's own device under any name, descriptor numbers
// that do not fit, a trailing slash, chattr flags, a file with other names
// in a sticky folder, and a folder swapped for a link while the path is
// walked.
#include "platform/files/output_file.h"
#include "platform/files/output_target.h"
#include "platform/ports/port_files.h"
#include "platform/ports/trace_port.h"
#include "tests/support/case_table.h"
#include "tests/support/output_texts.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/write_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zembrit::platform {
namespace {

namespace fs = std::filesystem;

using test::Bytes;
using test::FolderNames;
using test::kNew;
using test::kOld;
using test::PrintTo;
using test::ReadFile;
using test::WriteFile;

// The two front ends: each writes kNew to `target` and returns "" or the
// reason of its refusal (the text after "Cannot write [the trace] PATH: ").
enum class Writer { Output, Trace };

std::string WriteWith(Writer writer, const fs::path& target, TemporaryFile temporary) {
    const std::string text = target.string();
    try {
        if (writer == Writer::Output) {
            OutputFile file(target, temporary);
            file.Commit(Bytes(kNew));
            return "";
        }
        std::FILE* file = TracePort::OpenFile(text);
        const bool written = std::fwrite(kNew.data(), 1, kNew.size(), file) == kNew.size();
        return std::fclose(file) == 0 && written ? "" : "the test's write failed";
    } catch (const Exception& e) {
        const std::string message = e.Message();
        for (const std::string& prefix :
             {"Cannot write " + text + ": ",
              "Cannot write '" + text + "': ", "Cannot write the trace " + text + ": "}) {
            if (message.rfind(prefix, 0) == 0) {
                return message.substr(prefix.size());
            }
        }
        return "unexpected message: " + message;
    }
}

// Sets FS_IOC_SETFLAGS `flags` on `path`; false where the file system or
// the process cannot.
bool SetFlags(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    int now = 0;
    bool set = ::ioctl(fd, FS_IOC_GETFLAGS, &now) == 0;
    if (set) {
        now = (now & ~(FS_APPEND_FL | FS_IMMUTABLE_FL)) | flags;
        set = ::ioctl(fd, FS_IOC_SETFLAGS, &now) == 0;
    }
    ::close(fd);
    return set;
}

class TargetPathTest : public ::testing::Test {
protected:
    // The flags are undone before the folder goes: an immutable file could
    // not be removed.
    void TearDown() override {
        SetWalkStepObserver({});
        for (const auto& flagged : flagged_) {
            SetFlags(flagged, 0);
        }
    }
    const fs::path& Folder() const { return folder_.Path(); }

public:
    // Marks `path` with chattr's `flags`, undone after the test; false where
    // this machine cannot.
    bool Flag(const fs::path& path, int flags) {
        flagged_.push_back(path);
        return SetFlags(path, flags);
    }

private:
    test::TempFolder folder_;
    std::vector<fs::path> flagged_;
};

// --- the port's own device ------------------------------------------------------

// A stand-in for /dev/port, open as the port holds it, with the path of
// each name that reaches the same open file.
struct PortCase {
    const char* name;
    std::function<std::string(const fs::path& folder, const fs::path& device, int fd)> path;
};

const PortCase kPortNames[] = {
    {"DevFd",
     [](const fs::path&, const fs::path&, int fd) { return "/dev/fd/" + std::to_string(fd); }},
    {"ProcSelfFd", [](const fs::path&, const fs::path&,
                      int fd) { return "/proc/self/fd/" + std::to_string(fd); }},
    {"ProcThreadSelfFd", [](const fs::path&, const fs::path&,
                            int fd) { return "/proc/thread-self/fd/" + std::to_string(fd); }},
    {"ProcPidFd",
     [](const fs::path&, const fs::path&, int fd) {
         return "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(fd);
     }},
    {"LinkToTheDescriptor",
     [](const fs::path& folder, const fs::path&, int fd) {
         fs::create_symlink("/dev/fd/" + std::to_string(fd), folder / "out");
         return (folder / "out").string();
     }},
    {"TheDevicesOwnName",
     [](const fs::path&, const fs::path& device, int) { return device.string(); }},
    {"AnotherDescriptorOfTheSameFile",
     [](const fs::path&, const fs::path& device, int) {
         // Left open for the rest of the test process: a descriptor of its own.
         const int other = ::open(device.c_str(), O_WRONLY | O_CLOEXEC);
         return "/dev/fd/" + std::to_string(other);
     }},
};

void PrintTo(Writer writer, std::ostream* os) {
    *os << (writer == Writer::Output ? "--output" : "--trace");
}

class PortDevice : public TargetPathTest,
                   public ::testing::WithParamInterface<std::tuple<PortCase, Writer>> {};

TEST_P(PortDevice, IsRefusedUnderAnyName) {
    const auto& [c, writer] = GetParam();
    const auto device = Folder() / "port";
    WriteFile(device, kOld);
    const int fd = ::open(device.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::string path = c.path(Folder(), device, fd);
    {
        HeldPortFile held(fd, "/dev/port");
        EXPECT_EQ(WriteWith(writer, path, TemporaryFile::UnnamedWherePossible),
                  "it is /dev/port, which this program holds open to reach the port: writing it "
                  "would write to the machine's I/O ports");
        if (writer == Writer::Output) {
            EXPECT_THROW(CheckOutputTarget(path), EOutputFile);
        }
    }
    EXPECT_EQ(ReadFile(device), kOld) << "nothing written into the port";
    // Held no more, the same name is an ordinary target: the refusal came
    // from what the file is.
    EXPECT_EQ(WriteWith(writer, path, TemporaryFile::UnnamedWherePossible), "");
    ::close(fd);
}

INSTANTIATE_TEST_SUITE_P(Names, PortDevice,
                         ::testing::Combine(::testing::ValuesIn(kPortNames),
                                            ::testing::Values(Writer::Output, Writer::Trace)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Writer::Output ? "Output"
                                                                               : "Trace");
                         });

// --- the walk's own rules, for both writers ---------------------------------------

struct PathCase {
    const char* name;
    // Makes what the case needs in `folder` and returns the target; an
    // empty path skips the case (with the reason in `skip`).
    std::function<fs::path(TargetPathTest& test, const fs::path& folder, std::string& skip)> make;
    TemporaryFile temporary;
    std::string outputRefusal; // empty: written
    std::string traceRefusal;  // empty: written
    // Checks the folder afterwards, with whether the case was written.
    std::function<void(const fs::path& folder, const fs::path& target, bool written)> check;
};

class PathRules : public TargetPathTest,
                  public ::testing::WithParamInterface<std::tuple<PathCase, Writer>> {
public:
    static bool FlagOf(TargetPathTest& test, const fs::path& path, int flags, std::string& skip) {
        if (!test.Flag(path, flags)) {
            skip = "chattr flags cannot be set here (file system or capability)";
            return false;
        }
        return true;
    }
};

TEST_P(PathRules, HoldForBothWriters) {
    const auto& [c, writer] = GetParam();
    std::string skip;
    const fs::path target = c.make(*this, Folder(), skip);
    if (!skip.empty()) {
        GTEST_SKIP() << skip;
    }
    const std::string& expected = writer == Writer::Output ? c.outputRefusal : c.traceRefusal;
    const std::string outcome = WriteWith(writer, target, c.temporary);
    EXPECT_EQ(outcome, expected);
    c.check(Folder(), target, outcome.empty());
    for (const auto& name : FolderNames(Folder())) {
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << "left behind: " << name;
    }
}

// A writable report file open at `fd` for the rest of the test process.
int OpenReport(const fs::path& report) {
    WriteFile(report, kOld);
    return ::open(report.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
}

const std::string kNoSuchFile = std::strerror(ENOENT);

const PathCase kPathCases[] = {
    // 2^32 + fd, read modulo 2^32, would be the report's descriptor.
    {"DescriptorNumberBeyondAnIntIsNoDescriptor",
     [](TargetPathTest&, const fs::path& f, std::string&) {
         const long long fd = OpenReport(f / "report");
         return fs::path("/dev/fd/" + std::to_string((1LL << 32) + fd));
     },
     TemporaryFile::UnnamedWherePossible, kNoSuchFile, kNoSuchFile,
     [](const fs::path& f, const fs::path&, bool) { EXPECT_EQ(ReadFile(f / "report"), kOld); }},
    // The kernel takes no leading zero in /proc/self/fd either.
    {"DescriptorNumberWithALeadingZeroIsNoDescriptor",
     [](TargetPathTest&, const fs::path& f, std::string&) {
         const int fd = OpenReport(f / "report");
         return fs::path("/dev/fd/0" + std::to_string(fd));
     },
     TemporaryFile::UnnamedWherePossible, kNoSuchFile, kNoSuchFile,
     [](const fs::path& f, const fs::path&, bool) { EXPECT_EQ(ReadFile(f / "report"), kOld); }},
    {"TrailingSlashIsNoFileName",
     [](TargetPathTest&, const fs::path& f, std::string&) {
         fs::create_directory(f / "d");
         return fs::path((f / "d" / "x").string() + "/");
     },
     TemporaryFile::UnnamedWherePossible, "no file name", "no file name",
     [](const fs::path& f, const fs::path&, bool) { EXPECT_TRUE(fs::is_empty(f / "d")); }},
    {"TrailingSlashAfterAnExistingFileIsNoFileName",
     [](TargetPathTest&, const fs::path& f, std::string&) {
         WriteFile(f / "x", kOld);
         return fs::path((f / "x").string() + "/");
     },
     TemporaryFile::UnnamedWherePossible, "no file name", "no file name",
     [](const fs::path& f, const fs::path&, bool) { EXPECT_EQ(ReadFile(f / "x"), kOld); }},
    {"AppendOnlyFileIsRefused",
     [](TargetPathTest& t, const fs::path& f, std::string& skip) {
         WriteFile(f / "x", kOld);
         return PathRules::FlagOf(t, f / "x", FS_APPEND_FL, skip) ? f / "x" : fs::path();
     },
     TemporaryFile::UnnamedWherePossible, "it is append-only (chattr +a), so it cannot be replaced",
     "it is append-only (chattr +a), so it cannot be emptied",
     [](const fs::path& f, const fs::path&, bool) { EXPECT_EQ(ReadFile(f / "x"), kOld); }},
    {"ImmutableFileIsRefused",
     [](TargetPathTest& t, const fs::path& f, std::string& skip) {
         WriteFile(f / "x", kOld);
         return PathRules::FlagOf(t, f / "x", FS_IMMUTABLE_FL, skip) ? f / "x" : fs::path();
     },
     TemporaryFile::UnnamedWherePossible, "it is immutable (chattr +i), so it cannot be replaced",
     "it is immutable (chattr +i), so it cannot be emptied",
     [](const fs::path& f, const fs::path&, bool) { EXPECT_EQ(ReadFile(f / "x"), kOld); }},
    // The trace empties the file in place, which the folder's flag allows.
    {"FileInAnAppendOnlyFolderIsNotReplaced",
     [](TargetPathTest& t, const fs::path& f, std::string& skip) {
         fs::create_directory(f / "d");
         WriteFile(f / "d" / "x", kOld);
         return PathRules::FlagOf(t, f / "d", FS_APPEND_FL, skip) ? f / "d" / "x" : fs::path();
     },
     TemporaryFile::UnnamedWherePossible,
     "its folder is append-only (chattr +a), so no name in it can be replaced", "",
     [](const fs::path& f, const fs::path&, bool written) {
         EXPECT_EQ(ReadFile(f / "d" / "x"), written ? kNew : kOld);
         EXPECT_EQ(FolderNames(f / "d"), std::vector<std::string>{"x"});
     }},
    {"NamedTemporaryFileIsNeverMadeInAnAppendOnlyFolder",
     [](TargetPathTest& t, const fs::path& f, std::string& skip) {
         fs::create_directory(f / "d");
         return PathRules::FlagOf(t, f / "d", FS_APPEND_FL, skip) ? f / "d" / "x" : fs::path();
     },
     TemporaryFile::Named,
     "its folder is append-only (chattr +a), so a new file can be made in it only without a "
     "temporary name, which this file system does not offer",
     "",
     [](const fs::path& f, const fs::path&, bool written) {
         EXPECT_EQ(FolderNames(f / "d"),
                   written ? std::vector<std::string>{"x"} : std::vector<std::string>{});
     }},
    {"NewFileInAnAppendOnlyFolderTakesAnUnnamedTemporaryFile",
     [](TargetPathTest& t, const fs::path& f, std::string& skip) {
         fs::create_directory(f / "d");
         return PathRules::FlagOf(t, f / "d", FS_APPEND_FL, skip) ? f / "d" / "x" : fs::path();
     },
     TemporaryFile::UnnamedWherePossible, "", "",
     [](const fs::path& f, const fs::path&, bool) {
         EXPECT_EQ(FolderNames(f / "d"), std::vector<std::string>{"x"});
         EXPECT_EQ(ReadFile(f / "d" / "x"), kNew);
     }},
    {"ImmutableFolderIsRefused",
     [](TargetPathTest& t, const fs::path& f, std::string& skip) {
         fs::create_directory(f / "d");
         return PathRules::FlagOf(t, f / "d", FS_IMMUTABLE_FL, skip) ? f / "d" / "x" : fs::path();
     },
     TemporaryFile::UnnamedWherePossible,
     "its folder is immutable (chattr +i), so no file can be made in it",
     "its folder is immutable (chattr +i)",
     [](const fs::path& f, const fs::path&, bool) { EXPECT_TRUE(fs::is_empty(f / "d")); }},
    // A second name of a file elsewhere, planted in a sticky folder that
    // everyone may write: the name written gets a new file, the file
    // elsewhere keeps its bytes.
    {"SecondNameInAStickyFolderGetsANewFile",
     [](TargetPathTest&, const fs::path& f, std::string&) {
         fs::create_directory(f / "private");
         WriteFile(f / "private" / "secret", kOld);
         fs::create_directory(f / "shared");
         fs::permissions(f / "shared", static_cast<fs::perms>(01777));
         fs::create_hard_link(f / "private" / "secret", f / "shared" / "trace");
         return f / "shared" / "trace";
     },
     TemporaryFile::UnnamedWherePossible, "", "",
     [](const fs::path& f, const fs::path& t, bool) {
         EXPECT_EQ(ReadFile(f / "private" / "secret"), kOld);
         EXPECT_EQ(ReadFile(t), kNew);
         struct stat info {};
         ::stat(t.c_str(), &info);
         EXPECT_EQ(info.st_nlink, 1u);
     }},
};

std::string PathCaseName(const ::testing::TestParamInfo<std::tuple<PathCase, Writer>>& info) {
    return std::string(std::get<0>(info.param).name) +
           (std::get<1>(info.param) == Writer::Output ? "Output" : "Trace");
}

INSTANTIATE_TEST_SUITE_P(Cases, PathRules,
                         ::testing::Combine(::testing::ValuesIn(kPathCases),
                                            ::testing::Values(Writer::Output, Writer::Trace)),
                         PathCaseName);

// --- the walk by descriptor --------------------------------------------------------

// A folder of the path swapped for a link to another folder once the walk has
// passed it, as another user who owns it could do: the file is still written
// in the folder that was walked (now under another name), and nothing lands
// where the link points.
TEST_F(TargetPathTest, AFolderSwappedForALinkDuringTheWalkDoesNotRedirectIt) {
    for (const Writer writer : {Writer::Output, Writer::Trace}) {
        SCOPED_TRACE(writer == Writer::Output ? "output" : "trace");
        fs::remove_all(Folder());
        fs::create_directories(Folder() / "inner" / "deeper");
        fs::create_directory(Folder() / "victim");
        WriteFile(Folder() / "victim" / "file", kOld);
        const std::string inner = (Folder() / "inner").string();
        int swaps = 0;
        SetWalkStepObserver([&](const std::string& walked) {
            if (walked == inner) {
                fs::rename(Folder() / "inner", Folder() / "moved");
                fs::create_directory_symlink(Folder() / "victim", Folder() / "inner");
                fs::create_directory(Folder() / "victim" / "deeper");
                ++swaps;
            }
        });
        EXPECT_EQ(WriteWith(writer, Folder() / "inner" / "deeper" / "file",
                            TemporaryFile::UnnamedWherePossible),
                  "");
        SetWalkStepObserver({});
        EXPECT_EQ(swaps, 1);
        EXPECT_EQ(ReadFile(Folder() / "moved" / "deeper" / "file"), kNew);
        EXPECT_TRUE(fs::is_empty(Folder() / "victim" / "deeper"));
        EXPECT_EQ(ReadFile(Folder() / "victim" / "file"), kOld);
    }
}

} // namespace
} // namespace zembrit::platform
