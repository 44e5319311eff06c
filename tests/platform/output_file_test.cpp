// The whole-or-nothing writer against every kind of target: what it writes,
// what it refuses before producing a byte, the rights the new file takes, and
// what is left after a signal. Cases that need an ordinary user run in a
// forked child that has become nobody; signals go to forked children.
#include "platform/output_file.h"
#include "tests/support/in_child.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace zembrit::platform {
namespace {

namespace fs = std::filesystem;

// Passed as plain numbers to chown and setresuid, so the cases need no passwd entry for this user.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
// One byte longer than kNew (11 against 10) and different throughout, so overwriting in place
// without truncating would leave "new bytes\nT" and fail the comparison.
const std::string kOld = "OLD CONTENT";
const std::string kNew = "new bytes\n";

// A file that cannot be opened reads as "", which equals neither kOld nor kNew, so a missing
// target fails the comparison instead of throwing. On a FIFO the call blocks until the writers
// have closed it.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& text, mode_t mode) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are on file
    // before chmod. The chmod is needed because the umask of 022 would turn a wanted 0666 into
    // 0644.
    std::ofstream(path, std::ios::binary) << text;
    ::chmod(path.c_str(), mode);
}

// Sorted because directory order is unspecified. Hidden names are included, which is how the tests
// see a temporary file.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Uses lstat, so a symbolic link is described itself and not what it points to. If the call fails
// the struct stays zeroed, and a mode of 0 matches no expectation.
struct stat Stat(const fs::path& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info;
}

// Writes kNew to `target`; returns "" or the refusal.
std::string Write(const fs::path& target, TemporaryFile temporary) {
    // Both the constructor and Commit are inside the try, so a refusal at either step comes back
    // as text; any other exception passes through to the caller.
    try {
        OutputFile file(target, temporary);
        file.Commit({reinterpret_cast<const std::uint8_t*>(kNew.data()), kNew.size()});
        return "";
    } catch (const EOutputFile& e) {
        return e.Message();
    }
}

void BecomeNobody() {
    const gid_t group = kNoGroup;
    // The order matters: once the user id is given up, the process may no longer change its
    // groups. Replacing the supplementary groups drops root's, which could otherwise grant access.
    // Setting the real, effective and saved ids leaves no way back, hence the forked child.
    if (::setgroups(1, &group) != 0 || ::setresgid(kNoGroup, kNoGroup, kNoGroup) != 0 ||
        ::setresuid(kNobody, kNobody, kNobody) != 0) {
        throw std::runtime_error(std::string("becoming nobody: ") + std::strerror(errno));
    }
}

class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed mask makes the expected modes independent of the caller's environment. It is set
        // before the folders are created, so any parent folder made on the way gets 0755 and stays
        // passable for nobody.
        previousMask_ = ::umask(022);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // For a parameterized test name() contains a slash, as in
        // "WrittenWholeOrRefusedBeforeAnyByte/FolderIsRefused", so this is a nested path and
        // create_directories has to make both levels. The Unnamed and Named runs of one case share
        // the path, and remove_all gives each an empty start.
        folder_ = fs::temp_directory_path() /
                  ("zembrit-out-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // Nobody may enter and write unless a case says otherwise.
        fs::permissions(folder_, fs::perms::all);
    }
    void TearDown() override {
        fs::remove_all(folder_);
        ::umask(previousMask_);
    }
    const fs::path& Folder() const { return folder_; }

private:
    fs::path folder_;
    mode_t previousMask_ = 022;
};

// --- the table of targets ------------------------------------------------------

struct TargetCase {
    // Becomes the last part of the gtest name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // Makes the target in `folder` and returns its path.
    std::function<fs::path(const fs::path& folder)> make;
    bool asNobody;       // written by an ordinary user
    // The test puts "Cannot write <target>: " in front and compares the whole message, so a row
    // gives just the reason.
    std::string refusal; // the end of the message; empty: written
    // Checks the folder afterwards (also after a refusal).
    std::function<void(const fs::path& folder, const fs::path& target)> check;
    friend void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }
};

struct TargetParam {
    TargetCase target;
    TemporaryFile temporary;
};

// gtest finds this by argument-dependent lookup; without it a failing case would be printed as raw
// bytes.
void PrintTo(const TargetParam& p, std::ostream* os) {
    *os << p.target.name;
}

class OutputTargets : public OutputFileTest, public ::testing::WithParamInterface<TargetParam> {};

TEST_P(OutputTargets, WrittenWholeOrRefusedBeforeAnyByte) {
    const auto& c = GetParam().target;
    const auto temporary = GetParam().temporary;
    // Chown, mknod and changing user all need root, so an ordinary run skips the table instead of
    // failing it.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "the cases make files of other users";
    }
    const fs::path target = c.make(Folder());
    std::string refusal;
    if (c.asNobody) {
        // The target was already made by the parent as root; only the write happens as nobody. The
        // refusal text is the child's return value, since an exception cannot cross a process
        // boundary.
        refusal = test::RunInChild([&] {
            BecomeNobody();
            return Write(target, temporary);
        });
        // Breakdown of the child is ruled out first, so that its text is not mistaken for a
        // refusal by the writer.
        ASSERT_FALSE(test::ChildFailed(refusal)) << refusal;
    } else {
        refusal = Write(target, temporary);
    }
    // These are EXPECTs so that a mismatch does not end the test before check runs: the FIFO case
    // has to join its reader thread there.
    if (c.refusal.empty()) {
        EXPECT_EQ(refusal, "");
    } else {
        EXPECT_EQ(refusal, "Cannot write " + target.string() + ": " + c.refusal);
    }
    c.check(Folder(), target);
    for (const auto& name : Names(Folder())) {
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << "left behind: " << name;
    }
}

// The reader of the FIFO case, and what it received.
std::thread& FifoReader() {
    // Shared between the FIFO row's make, which starts the thread, and its check, which joins it.
    // The join must happen on every run, because assigning to a std::thread that is still joinable
    // terminates the process.
    static std::thread reader;
    return reader;
}
std::string& FifoReceived() {
    static std::string received;
    return received;
}

// Has the signature of TargetCase::check, so a row can name it directly or call it as part of a
// longer check.
void Unchanged(const fs::path&, const fs::path& target) {
    EXPECT_EQ(ReadFile(target), kOld);
}

fs::path OldFile(const fs::path& folder, mode_t mode) {
    WriteFile(folder / "block.bin", kOld, mode);
    return folder / "block.bin";
}

// Each row reads: name, make, asNobody, refusal, check. Make and check run in the test process, as
// root, even when the write itself is done by nobody.
const TargetCase kTargets[] = {
    {"NewFileTakesTheUmask", [](const fs::path& f) { return f / "block.bin"; }, false, "",
     [](const fs::path&, const fs::path& t) {
         EXPECT_EQ(ReadFile(t), kNew);
         // 0666 less the umask 022 is 0644. The 07777 mask strips the file type but keeps setuid,
         // setgid and sticky, so a stray special bit would show.
         EXPECT_EQ(Stat(t).st_mode & 07777, 0644u);
     }},
    {"PrivateFileStaysPrivate", [](const fs::path& f) { return OldFile(f, 0600); }, false, "",
     [](const fs::path&, const fs::path& t) {
         EXPECT_EQ(ReadFile(t), kNew);
         EXPECT_EQ(Stat(t).st_mode & 07777, 0600u);
     }},
    {"OddModeIsKept", [](const fs::path& f) { return OldFile(f, 0751); }, false, "",
     [](const fs::path&, const fs::path& t) { EXPECT_EQ(Stat(t).st_mode & 07777, 0751u); }},
    {"RootKeepsTheOwnerOfAUsersFile",
     [](const fs::path& f) {
         const auto t = OldFile(f, 0640);
         ::chown(t.c_str(), kNobody, kNoGroup);
         return t;
     },
     false, "",
     [](const fs::path&, const fs::path& t) {
         EXPECT_EQ(ReadFile(t), kNew);
         // A file newly created by root belongs to root, so this holds only if the replacement is
         // handed over to the old owner.
         EXPECT_EQ(Stat(t).st_uid, kNobody);
         EXPECT_EQ(Stat(t).st_gid, kNoGroup);
         EXPECT_EQ(Stat(t).st_mode & 07777, 0640u);
     }},
    {"ReadOnlyFileOfTheUserIsRefused",
     [](const fs::path& f) {
         // The folder is open to nobody, so a rename over this file would succeed; the refusal has
         // to come from the file's own missing write permission.
         const auto t = OldFile(f, 0444);
         ::chown(t.c_str(), kNobody, kNoGroup);
         return t;
     },
     true, std::strerror(EACCES),
     [](const fs::path& f, const fs::path& t) {
         Unchanged(f, t);
         EXPECT_EQ(Stat(t).st_mode & 07777, 0444u);
     }},
    {"ReadOnlyFileIsReplacedByRoot", [](const fs::path& f) { return OldFile(f, 0444); }, false, "",
     [](const fs::path&, const fs::path& t) {
         EXPECT_EQ(ReadFile(t), kNew);
         EXPECT_EQ(Stat(t).st_mode & 07777, 0444u) << "still read-only";
     }},
    {"WritableFileOfAnotherUserGetsTheWritersOwnership",
     [](const fs::path& f) { return OldFile(f, 0666); }, true, "",
     [](const fs::path&, const fs::path& t) {
         EXPECT_EQ(ReadFile(t), kNew);
         EXPECT_EQ(Stat(t).st_uid, kNobody) << "nobody may not give a file to root";
         // Root's group cannot be kept either, but group and others had the same rights here, so
         // limiting the group to those of others still gives 0666.
         EXPECT_EQ(Stat(t).st_mode & 07777, 0666u);
     }},
    {"GroupThatCannotBeKeptGetsNoMoreThanOthers",
     [](const fs::path& f) {
         const auto t = OldFile(f, 0664);
         ::chown(t.c_str(), kNobody, 0); // nobody's file, root's group
         return t;
     },
     true, "",
     [](const fs::path&, const fs::path& t) {
         EXPECT_EQ(Stat(t).st_gid, kNoGroup);
         // Members of the new group counted as others before and could only read. The group digit
         // 6 is therefore cut to what others had, 4, turning 0664 into 0644.
         EXPECT_EQ(Stat(t).st_mode & 07777, 0644u);
     }},
    {"StickyFolderFileOfAnotherUserIsRefused",
     [](const fs::path& f) {
         ::chmod(f.c_str(), 01777);
         // In a sticky folder only the owner of the file or of the folder, or root, may rename
         // over a file. Mode 0666 lets nobody write the contents, yet replacing the file is still
         // impossible.
         return OldFile(f, 0666);
     },
     true, "it belongs to another user in a sticky folder, so it cannot be replaced", Unchanged},
    {"StickyFolderFileOfTheUserIsReplaced",
     [](const fs::path& f) {
         ::chmod(f.c_str(), 01777);
         const auto t = OldFile(f, 0600);
         ::chown(t.c_str(), kNobody, kNoGroup);
         return t;
     },
     true, "", [](const fs::path&, const fs::path& t) { EXPECT_EQ(ReadFile(t), kNew); }},
    {"FolderTheUserMayNotWriteIsRefused",
     [](const fs::path& f) {
         ::chmod(f.c_str(), 0755);
         // The folder belongs to root, so 0755 lets nobody enter and list it but not create a
         // file.
         return f / "block.bin";
     },
     true, std::strerror(EACCES),
     [](const fs::path& f, const fs::path&) { EXPECT_TRUE(Names(f).empty()); }},
    {"HardLinkedFileIsReplacedUnderTheNameWritten",
     [](const fs::path& f) {
         const auto t = OldFile(f, 0644);
         fs::create_hard_link(t, f / "other-name.bin");
         return t;
     },
     false, "",
     [](const fs::path& f, const fs::path& t) {
         EXPECT_EQ(ReadFile(t), kNew);
         // Replacing gives the written name a new inode, while the second name keeps the old one
         // with its bytes. Writing in place would have changed both.
         EXPECT_EQ(ReadFile(f / "other-name.bin"), kOld);
         EXPECT_EQ(Stat(t).st_nlink, 1u);
     }},
    {"LinkToAFileIsFollowed",
     [](const fs::path& f) {
         OldFile(f, 0640);
         // A relative link resolves against the folder that holds it, not the working directory,
         // so the writer has to do the same.
         fs::create_symlink("block.bin", f / "link.bin");
         return f / "link.bin";
     },
     false, "",
     [](const fs::path& f, const fs::path& t) {
         // Renaming over the path as given would have turned the link into a regular file.
         EXPECT_TRUE(S_ISLNK(Stat(t).st_mode));
         EXPECT_EQ(ReadFile(f / "block.bin"), kNew);
         EXPECT_EQ(Stat(f / "block.bin").st_mode & 07777, 0640u);
     }},
    {"LinkToNothingIsRefused",
     [](const fs::path& f) {
         fs::create_symlink("missing.bin", f / "link.bin");
         return f / "link.bin";
     },
     false, "a symbolic link to a file that does not exist",
     [](const fs::path& f, const fs::path& t) {
         EXPECT_TRUE(S_ISLNK(Stat(t).st_mode));
         // Shows that missing.bin was not created through the link.
         EXPECT_EQ(Names(f), std::vector<std::string>{"link.bin"});
     }},
    {"FolderIsRefused",
     [](const fs::path& f) {
         fs::create_directory(f / "sub");
         return f / "sub";
     },
     false, std::strerror(EISDIR),
     [](const fs::path&, const fs::path& t) { EXPECT_TRUE(fs::is_empty(t)); }},
    {"LinkToAFolderIsRefused",
     [](const fs::path& f) {
         fs::create_directory(f / "sub");
         fs::create_directory_symlink("sub", f / "link");
         // The expected message names the link as it was passed, not the folder behind it.
         return f / "link";
     },
     false, std::strerror(EISDIR),
     [](const fs::path& f, const fs::path& t) {
         EXPECT_TRUE(S_ISLNK(Stat(t).st_mode));
         EXPECT_TRUE(fs::is_empty(f / "sub"));
     }},
    {"MissingFolderIsRefused", [](const fs::path& f) { return f / "missing" / "block.bin"; }, false,
     std::strerror(ENOENT),
     [](const fs::path& f, const fs::path&) { EXPECT_TRUE(Names(f).empty()); }},
    {"LongestNameWorks", [](const fs::path& f) { return f / std::string(255, 'n'); }, false, "",
     [](const fs::path&, const fs::path& t) { EXPECT_EQ(ReadFile(t), kNew); }},
    {"LongestNameIsReplaced",
     [](const fs::path& f) {
         // 255 bytes is the usual limit for a file name, so a temporary name made by adding to the
         // target's name would be too long.
         WriteFile(f / std::string(255, 'n'), kOld, 0600);
         return f / std::string(255, 'n');
     },
     false, "",
     [](const fs::path&, const fs::path& t) {
         EXPECT_EQ(ReadFile(t), kNew);
         EXPECT_EQ(Stat(t).st_mode & 07777, 0600u);
     }},
    {"FifoIsWrittenInPlace",
     [](const fs::path& f) {
         ::mkfifo((f / "fifo").c_str(), 0600);
         // A reader, so that opening for writing goes through.
         FifoReader() = std::thread([fifo = f / "fifo"] { FifoReceived() = ReadFile(fifo); });
         return f / "fifo";
     },
     false, "",
     [](const fs::path&, const fs::path& t) {
         // Should nothing have been written, a writer of our own ends the
         // reader's wait.
         const int release = ::open(t.c_str(), O_WRONLY | O_NONBLOCK);
         // With O_NONBLOCK the open fails when no reader is left, the normal case once the thread
         // has its bytes. If the reader still waits, opening and closing gives it an end of file,
         // so the join below cannot hang.
         if (release >= 0) {
             ::close(release);
         }
         FifoReader().join();
         EXPECT_TRUE(S_ISFIFO(Stat(t).st_mode)) << "still a FIFO";
         EXPECT_EQ(FifoReceived(), kNew);
     }},
    {"DeviceIsWrittenInPlace",
     [](const fs::path& f) {
         // A null device of the test's own, so that a fault cannot harm the
         // machine's /dev/null.
         if (::mknod((f / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
             ::symlink("/dev/null", (f / "null").c_str());
         }
         return f / "null";
     },
     false, "",
     [](const fs::path& f, const fs::path&) {
         // Follows links, so it also holds when mknod failed and the entry is a link to /dev/null.
         EXPECT_TRUE(fs::is_character_file(f / "null")) << "still the device";
         EXPECT_TRUE(fs::is_character_file("/dev/null"));
     }},
    {"DeviceTheUserMayNotWriteIsRefused",
     [](const fs::path& f) {
         // No fallback to /dev/null here: nobody may write to that one, so the expected refusal
         // would not come.
         if (::mknod((f / "null").c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
             throw std::runtime_error("mknod");
         }
         return f / "null";
     },
     true, std::strerror(EACCES),
     [](const fs::path& f, const fs::path&) { EXPECT_TRUE(fs::is_character_file(f / "null")); }},
};

std::vector<TargetParam> Targets(TemporaryFile temporary) {
    std::vector<TargetParam> params;
    for (const auto& target : kTargets) {
        params.push_back({target, temporary});
    }
    return params;
}

INSTANTIATE_TEST_SUITE_P(Unnamed, OutputTargets,
                         ::testing::ValuesIn(Targets(TemporaryFile::UnnamedWherePossible)),
                         [](const auto& info) { return std::string(info.param.target.name); });
INSTANTIATE_TEST_SUITE_P(Named, OutputTargets, ::testing::ValuesIn(Targets(TemporaryFile::Named)),
                         [](const auto& info) { return std::string(info.param.target.name); });

// --- before the bytes ----------------------------------------------------------

TEST_F(OutputFileTest, TheCheckCreatesNothingAndRefusesAsTheWriter) {
    CheckOutputTarget(Folder() / "block.bin");
    EXPECT_TRUE(Names(Folder()).empty());
    fs::create_directory(Folder() / "sub");
    try {
        CheckOutputTarget(Folder() / "sub");
        // Reached only if the check accepted the folder; the catch below takes just EOutputFile,
        // so this failure is recorded and the test goes on.
        ADD_FAILURE() << "a folder was taken";
    } catch (const EOutputFile& e) {
        EXPECT_EQ(e.Message(),
                  "Cannot write " + (Folder() / "sub").string() + ": " + std::strerror(EISDIR));
    }
    // Neither path names a file: one is empty, the other ends in a slash after an existing folder.
    EXPECT_THROW(CheckOutputTarget(""), EOutputFile);
    EXPECT_THROW(CheckOutputTarget(Folder().string() + "/"), EOutputFile);
}

TEST_F(OutputFileTest, AWriterDroppedWithoutCommitLeavesTheTargetAsItWas) {
    for (auto temporary : {TemporaryFile::UnnamedWherePossible, TemporaryFile::Named}) {
        const auto target = OldFile(Folder(), 0600);
        {
            // The inner scope destroys the writer before the folder is inspected. Kind is already
            // known here, without a Commit.
            OutputFile file(target, temporary);
            EXPECT_EQ(file.Kind(), OutputKind::Replaced);
        }
        EXPECT_EQ(ReadFile(target), kOld);
        EXPECT_EQ(Names(Folder()), std::vector<std::string>{"block.bin"});
    }
}

TEST_F(OutputFileTest, TheNamedTemporaryFileHasAShortHiddenName) {
    const auto target = Folder() / std::string(255, 'n');
    OutputFile file(target, TemporaryFile::Named);
    const auto names = Names(Folder());
    // Nothing is committed, so the target does not exist yet and the single entry is the temporary
    // file. An ASSERT, because names[0] is read next.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].size(), 14u) << names[0];
    // rfind with position 0 tests for a prefix.
    EXPECT_EQ(names[0].rfind(".z", 0), 0u) << names[0];
}

// --- signals -------------------------------------------------------------------

struct SignalCase {
    int signal;
    TemporaryFile temporary;
    friend void PrintTo(const SignalCase& c, std::ostream* os) {
        *os << sigabbrev_np(c.signal)
            << (c.temporary == TemporaryFile::Named ? " named" : " unnamed");
    }
};

class OutputFileSignals : public OutputFileTest,
                          public ::testing::WithParamInterface<SignalCase> {};

// The child opens the writer (as before a read), says so, and waits; the
// signal ends it there.
TEST_P(OutputFileSignals, EndTheProcessAndLeaveNothingBehind) {
    const auto [signal, temporary] = GetParam();
    const auto target = OldFile(Folder(), 0600);
    // The pipe orders the two processes: the child sends a byte once its writer exists, so the
    // signal cannot arrive before there is something to clean up.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore); // SIGQUIT would dump one
        // Nothing may escape into the forked copy of gtest, which would then carry on with the
        // remaining tests; _exit also skips the exit handlers inherited from the parent.
        try {
            OutputFile file(target, temporary);
            (void)!::write(ready[1], "R", 1);
            // pause returns after a handled signal, so the loop keeps the child from leaving by
            // itself and running the writer's destructor.
            for (;;) {
                ::pause();
            }
        } catch (...) {
        }
        ::_exit(1);
    }
    ::close(ready[1]);
    char byte = 0;
    // The parent has closed its own write end, so a child that dies early gives end of file and
    // false here, not an endless wait.
    const bool opened = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (opened && temporary == TemporaryFile::Named) {
        // The two are block.bin and the temporary file.
        EXPECT_EQ(Names(Folder()).size(), 2u) << "the named temporary file exists meanwhile";
    }
    ::kill(child, signal);
    int status = 0;
    // The child is reaped before opened is asserted, so no zombie is left when the writer could
    // not be made.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(opened) << "the writer was not made";
    // A handler that cleaned up and then called exit would fail this; the parent must see death by
    // that same signal.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
        << "status " << status << ": the signal must still end the process";
    EXPECT_EQ(ReadFile(target), kOld);
    EXPECT_EQ(Names(Folder()), std::vector<std::string>{"block.bin"});
}

std::vector<SignalCase> SignalCases() {
    std::vector<SignalCase> cases;
    // Eight signals with two kinds of temporary file each, plus the SIGKILL case, make 17 cases.
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM}) {
        cases.push_back({signal, TemporaryFile::Named});
        cases.push_back({signal, TemporaryFile::UnnamedWherePossible});
    }
    // SIGKILL cannot be caught, so no handler could remove a named file. An unnamed one is freed
    // by the kernel when its last descriptor closes, which is why only that kind is listed.
    cases.push_back({SIGKILL, TemporaryFile::UnnamedWherePossible});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Signals, OutputFileSignals, ::testing::ValuesIn(SignalCases()),
                         [](const auto& info) {
                             // sigabbrev_np drops the "SIG", giving names such as "INTNamed" and
                             // "KILLUnnamed".
                             return std::string(sigabbrev_np(info.param.signal)) +
                                    (info.param.temporary == TemporaryFile::Named ? "Named"
                                                                                  : "Unnamed");
                         });

} // namespace
} // namespace zembrit::platform
