// The whole-or-nothing writer against every kind of target: what it writes,
// what it refuses before producing a byte, the rights the new file takes, and
// what is left after a signal. Cases that need an ordinary user run in a
// forked child that has become nobody; signals go to forked children.
#include "platform/files/output_file.h"
#include "tests/support/as_nobody.h"
#include "tests/support/case_table.h"
#include "tests/support/in_child.h"
#include "tests/support/output_texts.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/write_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace zembrit::platform {
namespace {

using zembrit::test::PrintTo;

namespace fs = std::filesystem;

using test::Bytes;
using test::FolderNames;
using test::kNew;
using test::kNobody;
using test::kNoGroup;
using test::kOld;
using test::ReadFile;
using test::WriteFile;

// With the rights `mode`.
void WriteFile(const fs::path& path, const std::string& text, mode_t mode) {
    // This overload relies on chmod after the write, because a mode requested at creation is cut
    // by the umask: under the fixture's 022, a wanted 0666 would come out as 0644. It also
    // corrects the mode of a file that was there already.
    WriteFile(path, text);
    if (::chmod(path.c_str(), mode) != 0) {
        throw std::runtime_error("the test cannot set the rights of " + path.string());
    }
}

// Uses lstat, so a symbolic link is described itself and not its target; the S_ISLNK checks in the
// table depend on that. To examine a link's target, pass the target's own path.
struct stat Stat(const fs::path& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info;
}

// Writes kNew to `target`; returns "" or the refusal.
std::string Write(const fs::path& target, TemporaryFile temporary) {
    try {
        // Construction and Commit share one try block, so a refusal at opening and a failure while
        // writing both come back as a message. Exceptions of other types pass through to the
        // caller.
        OutputFile file(target, temporary);
        file.Commit(Bytes(kNew));
        return "";
    } catch (const EOutputFile& e) {
        return e.Message();
    }
}

// GoogleTest builds a new fixture object for each test, so every case starts with its own folder.
// The umask is fixed at 022 because the expected modes are computed from it.
class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The mask belongs to the whole process, not to the test, so the earlier value is kept
        // here and put back in TearDown.
        previousMask_ = ::umask(022);
        // Nobody may enter and write unless a case says otherwise.
        fs::permissions(Folder(), fs::perms::all);
    }
    void TearDown() override { ::umask(previousMask_); }
    const fs::path& Folder() const { return folder_.Path(); }

private:
    test::TempFolder folder_;
    mode_t previousMask_ = 022;
};

// --- the table of targets ------------------------------------------------------

struct TargetCase {
    // Becomes the last part of the GoogleTest name, so it has to be unique in the table and made
    // of letters and digits.
    const char* name;
    // Makes the target in `folder` and returns its path.
    std::function<fs::path(const fs::path& folder)> make;
    bool asNobody;       // written by an ordinary user
    // Several rows fill this from strerror. The string holds its own copy, so a later strerror
    // call that reuses its buffer does not change the expectation. The word LINK in it stands for
    // the target's path, which is known only once the folder exists.
    std::string refusal; // the end of the message; empty: written
    // Checks the folder afterwards (also after a refusal).
    std::function<void(const fs::path& folder, const fs::path& target)> check;
};

// Pairs a row with one way of making the temporary file, so that the same expectations are applied
// to both ways.
struct TargetParam {
    TargetCase target;
    TemporaryFile temporary;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it in failure messages;
// without it the parameter would be printed as raw bytes.
void PrintTo(const TargetParam& p, std::ostream* os) {
    *os << p.target.name;
}

class OutputTargets : public OutputFileTest, public ::testing::WithParamInterface<TargetParam> {};

// The target is made with root's rights, written either here or in a child that has become nobody,
// and then judged three ways: by the message, by the row's own check, and by a scan of the folder
// for temporary names.
TEST_P(OutputTargets, WrittenWholeOrRefusedBeforeAnyByte) {
    const auto& c = GetParam().target;
    const auto temporary = GetParam().temporary;
    if (::geteuid() != 0) {
        GTEST_SKIP() << "the cases make files of other users";
    }
    // Has to run before the fork and as root: the rows use chown and mknod, which an ordinary user
    // may not do, and the child must find the finished target.
    const fs::path target = c.make(Folder());
    std::string refusal;
    if (c.asNobody) {
        // Giving up root cannot be undone for the tests that follow, so it happens in a child, and
        // the message travels back as the child's result.
        refusal = test::RunInChild([&] {
            // Must come before Write; otherwise the writer would act with root's rights and the
            // refusals for ordinary users would not occur.
            test::BecomeNobody(test::RawIoHeld::None);
            return Write(target, temporary);
        });
        // Separates a child that broke down from a writer that refused, since both arrive as text
        // in the same string.
        ASSERT_FALSE(test::ChildFailed(refusal)) << refusal;
    } else {
        refusal = Write(target, temporary);
    }
    if (c.refusal.empty()) {
        EXPECT_EQ(refusal, "");
    } else {
        std::string expected = c.refusal;
        // The search is case-sensitive, so in "the symbolic link LINK belongs to" it passes over
        // "link" and finds the placeholder. The 4 is the length of LINK, and the first occurrence
        // alone is replaced.
        if (const auto link = expected.find("LINK"); link != std::string::npos) {
            expected.replace(link, 4, target.string());
        }
        // The message names the path as it was given, not what a link resolves to: a refused
        // link.bin appears under its own name.
        EXPECT_EQ(refusal, "Cannot write " + target.string() + ": " + expected);
    }
    // The message comparisons are EXPECT and do not end the test, so this is reached even after a
    // wrong message. The FIFO row depends on it, because its check joins the reader thread.
    c.check(Folder(), target);
    for (const auto& name : FolderNames(Folder())) {
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << "left behind: " << name;
    }
}

// The reader of the FIFO case, and what it received.
std::thread& FifoReader() {
    // The make and check functions of a row capture nothing, so they share the thread through this
    // static. Both test suites reuse it, and the join in check is what allows the next assignment:
    // assigning to a thread that is still joinable ends the program.
    static std::thread reader;
    return reader;
}
std::string& FifoReceived() {
    // Filled by the reader thread and examined by the test after the join, which orders the two
    // accesses.
    static std::string received;
    return received;
}

// Has the signature of a row's check, so it can be put into the table directly as well as called
// from longer checks.
void Unchanged(const fs::path&, const fs::path& target) {
    EXPECT_EQ(ReadFile(target), kOld);
}

// The fixed name matters: the links made in this table point to "block.bin", and other tests
// expect exactly that name in the folder listing. The file belongs to the user running the test
// until a row changes its owner.
fs::path OldFile(const fs::path& folder, mode_t mode) {
    WriteFile(folder / "block.bin", kOld, mode);
    return folder / "block.bin";
}

// A file of nobody's with `mode`, set after its owner (chown clears the
// set-user-ID and set-group-ID bits).
fs::path UsersFile(const fs::path& folder, mode_t mode) {
    ::chmod(folder.c_str(), 0777);
    const auto t = OldFile(folder, 0600);
    ::chown(t.c_str(), kNobody, kNoGroup);
    ::chmod(t.c_str(), mode);
    return t;
}

// The mask 07777 drops the file type and keeps the permission, set-ID and sticky bits: 0104755 for
// a regular file becomes 04755. The group is compared too, because a set-group-ID bit grants the
// rights of whichever group the file has.
void KeptMode(const fs::path& target, mode_t mode) {
    EXPECT_EQ(ReadFile(target), kNew);
    EXPECT_EQ(Stat(target).st_mode & 07777, mode);
    EXPECT_EQ(Stat(target).st_gid, kNoGroup);
}

// A link "link.bin" to root's "block.bin", owned by `owner`, in the folder
// made sticky and writable by everyone.
fs::path PlantedLink(const fs::path& folder, uid_t owner) {
    ::chmod(folder.c_str(), 01777);
    // Open to everyone, so that a refusal comes from the link and not from the rights on the file
    // behind it.
    OldFile(folder, 0666);
    // The link text is relative and is resolved from the link's own folder. Its owner is then set
    // with lchown, since chown would follow the link and change block.bin instead.
    fs::create_symlink("block.bin", folder / "link.bin");
    ::lchown((folder / "link.bin").c_str(), owner, owner == 0 ? 0 : kNoGroup);
    return folder / "link.bin";
}

// Each row holds the name, the maker, whether nobody writes, the expected refusal and the check.
// The rows run once per kind of temporary file, so an expectation has to hold for both kinds.
const TargetCase kTargets[] = {
    {"NewFileTakesTheUmask", [](const fs::path& f) { return f / "block.bin"; }, false, "",
     [](const fs::path&, const fs::path& t) {
         EXPECT_EQ(ReadFile(t), kNew);
         // A new file asks for 0666, and the fixture's umask takes away 022, which leaves 0644.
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
         // A file newly made by root belongs to root, so this shows that the writer gave the old
         // owner back.
         EXPECT_EQ(Stat(t).st_uid, kNobody);
         EXPECT_EQ(Stat(t).st_gid, kNoGroup);
         EXPECT_EQ(Stat(t).st_mode & 07777, 0640u);
     }},
    {"ReadOnlyFileOfTheUserIsRefused",
     [](const fs::path& f) {
         // The folder is writable by everyone, so renaming a new file over this one would be
         // permitted. The refusal has to come from the missing write right on the file itself.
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
         // Root may write despite the missing write bits, but the replacement must not become
         // writable because of that.
         EXPECT_EQ(Stat(t).st_mode & 07777, 0444u) << "still read-only";
     }},
    {"WritableFileOfAnotherUserIsRefusedAsItsOwnerCannotBeKept",
     [](const fs::path& f) { return OldFile(f, 0666); }, true,
     "it belongs to user 0, and this process may not make another user the owner of the new file",
     [](const fs::path& f, const fs::path& t) {
         // Mode 0666 lets nobody write the bytes, yet a replacement would belong to nobody instead
         // of root, so the writer stops before touching anything.
         Unchanged(f, t);
         EXPECT_EQ(Stat(t).st_uid, 0u);
     }},
    {"GroupThatCannotBeKeptIsRefused",
     [](const fs::path& f) {
         // The owner matches the writer here and the group alone does not. An unprivileged owner
         // may give a file only to a group it is a member of.
         const auto t = OldFile(f, 0664);
         ::chown(t.c_str(), kNobody, 0); // nobody's file, root's group
         return t;
     },
     true, "its group 0 is not one of this process's groups, so the new file could not keep it",
     [](const fs::path& f, const fs::path& t) {
         Unchanged(f, t);
         EXPECT_EQ(Stat(t).st_gid, 0u);
         EXPECT_EQ(Stat(t).st_mode & 07777, 0664u);
     }},
    // A write by a process without CAP_FSETID clears these bits: the rights
    // come after the last write.
    {"SetUserIdBitOfTheUsersFileIsKept", [](const fs::path& f) { return UsersFile(f, 04755); },
     true, "", [](const fs::path&, const fs::path& t) { KeptMode(t, 04755); }},
    {"SetGroupIdBitOfTheUsersFileIsKept", [](const fs::path& f) { return UsersFile(f, 02755); },
     true, "", [](const fs::path&, const fs::path& t) { KeptMode(t, 02755); }},
    {"BothBitsOfTheUsersFileAreKept", [](const fs::path& f) { return UsersFile(f, 06755); }, true,
     "", [](const fs::path&, const fs::path& t) { KeptMode(t, 06755); }},
    {"BothBitsOfAUsersFileAreKeptByRoot", [](const fs::path& f) { return UsersFile(f, 06750); },
     false, "",
     [](const fs::path&, const fs::path& t) {
         KeptMode(t, 06750);
         // KeptMode compares content, mode and group but not the owner, which is the part that
         // root has to restore.
         EXPECT_EQ(Stat(t).st_uid, kNobody);
     }},
    // Links of another user in a sticky folder that others may write are
    // not followed, whatever the kernel's fs.protected_symlinks says.
    {"LinkOfAnotherUserInAStickyFolderIsRefused",
     [](const fs::path& f) { return PlantedLink(f, kNobody); }, false,
     "the symbolic link " + std::string("LINK") +
         " belongs to another user in a sticky folder that others may write, so it is not "
         "followed",
     [](const fs::path& f, const fs::path& t) {
         // The writer here is root, whose rights would permit everything, so the refusal rests on
         // the link's owner alone. Both the file behind the link and the link itself must survive.
         EXPECT_EQ(ReadFile(f / "block.bin"), kOld);
         EXPECT_TRUE(S_ISLNK(Stat(t).st_mode));
     }},
    {"LinkOfTheWriterInAStickyFolderIsFollowed",
     [](const fs::path& f) {
         // Link and file both go to nobody, so neither the sticky folder nor the owner of the file
         // stands in the way, and the case turns on following the link.
         const auto link = PlantedLink(f, kNobody);
         ::chown((f / "block.bin").c_str(), kNobody, kNoGroup);
         return link;
     },
     true, "",
     [](const fs::path& f, const fs::path&) { EXPECT_EQ(ReadFile(f / "block.bin"), kNew); }},
    {"LinkOfTheFolderOwnerInAStickyFolderIsFollowed",
     [](const fs::path& f) {
         // The writer is nobody and the link is root's, but root also owns the folder, and that is
         // what makes the link acceptable. The file goes to nobody so that it can be replaced.
         const auto link = PlantedLink(f, 0);
         ::chown((f / "block.bin").c_str(), kNobody, kNoGroup);
         return link;
     },
     true, "",
     [](const fs::path& f, const fs::path&) { EXPECT_EQ(ReadFile(f / "block.bin"), kNew); }},
    {"StickyFolderFileOfAnotherUserIsRefused",
     [](const fs::path& f) {
         ::chmod(f.c_str(), 01777);
         // The same 0666 file of root's as in the row about another user's writable file, but with
         // the sticky bit on the folder. The different message shows that the sticky rule is
         // reported ahead of the owner rule.
         return OldFile(f, 0666);
     },
     true, "it belongs to another user in a sticky folder, so it cannot be replaced", Unchanged},
    {"StickyFolderFileOfTheUserIsReplaced",
     [](const fs::path& f) {
         ::chmod(f.c_str(), 01777);
         // In a sticky folder a file may be renamed over by its own owner, so handing it to nobody
         // is enough to make the replacement possible.
         const auto t = OldFile(f, 0600);
         ::chown(t.c_str(), kNobody, kNoGroup);
         return t;
     },
     true, "", [](const fs::path&, const fs::path& t) { EXPECT_EQ(ReadFile(t), kNew); }},
    {"FolderTheUserMayNotWriteIsRefused",
     [](const fs::path& f) {
         ::chmod(f.c_str(), 0755);
         // The folder stays root's with 0755: nobody may enter it but may not create a name in it,
         // so even a new file is refused.
         return f / "block.bin";
     },
     true, std::strerror(EACCES),
     [](const fs::path& f, const fs::path&) { EXPECT_TRUE(FolderNames(f).empty()); }},
    {"HardLinkedFileIsReplacedUnderTheNameWritten",
     [](const fs::path& f) {
         const auto t = OldFile(f, 0644);
         // Two names now lead to one inode. Replacing block.bin by rename detaches that name and
         // leaves the old content under the other; writing in place would change both.
         fs::create_hard_link(t, f / "other-name.bin");
         return t;
     },
     false, "",
     [](const fs::path& f, const fs::path& t) {
         EXPECT_EQ(ReadFile(t), kNew);
         EXPECT_EQ(ReadFile(f / "other-name.bin"), kOld);
         // The old inode had a link count of 2, while the new file is known under one name.
         EXPECT_EQ(Stat(t).st_nlink, 1u);
     }},
    {"LinkToAFileIsFollowed",
     [](const fs::path& f) {
         OldFile(f, 0640);
         fs::create_symlink("block.bin", f / "link.bin");
         return f / "link.bin";
     },
     false, "",
     [](const fs::path& f, const fs::path& t) {
         // Shows that the rename went to the file behind the link; a rename onto the path as given
         // would have put a regular file where the link was.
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
         // The listing still holds just the link, so missing.bin was not created through it.
         EXPECT_EQ(FolderNames(f), std::vector<std::string>{"link.bin"});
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
         // A folder reached through a link gets the same EISDIR as a folder named directly, so the
         // kind is judged after following the link.
         fs::create_directory(f / "sub");
         fs::create_directory_symlink("sub", f / "link");
         return f / "link";
     },
     false, std::strerror(EISDIR),
     [](const fs::path& f, const fs::path& t) {
         EXPECT_TRUE(S_ISLNK(Stat(t).st_mode));
         EXPECT_TRUE(fs::is_empty(f / "sub"));
     }},
    {"MissingFolderIsRefused", [](const fs::path& f) { return f / "missing" / "block.bin"; }, false,
     std::strerror(ENOENT),
     [](const fs::path& f, const fs::path&) { EXPECT_TRUE(FolderNames(f).empty()); }},
    {"LongestNameWorks", [](const fs::path& f) { return f / std::string(255, 'n'); }, false, "",
     [](const fs::path&, const fs::path& t) { EXPECT_EQ(ReadFile(t), kNew); }},
    {"LongestNameIsReplaced",
     [](const fs::path& f) {
         // 255 bytes is the longest file name on common Linux file systems. A temporary name made
         // by adding a suffix to the target's name would be too long here, so the writer's
         // temporary name cannot be built that way.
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
         // With O_NONBLOCK, opening a FIFO for writing fails at once when nobody reads it. A
         // negative result is therefore normal: the reader has already received its end of file
         // and needs no release.
         if (release >= 0) {
             ::close(release);
         }
         // Must come before FifoReceived is read, and it leaves the shared thread object empty for
         // the second suite.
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
         // Where mknod is not permitted, the path is a link to the system's null device instead,
         // so the row still runs.
         return f / "null";
     },
     false, "",
     [](const fs::path& f, const fs::path&) {
         // is_character_file follows links, so the expectation holds both for a device made here
         // and for the link used in its place.
         EXPECT_TRUE(fs::is_character_file(f / "null")) << "still the device";
         EXPECT_TRUE(fs::is_character_file("/dev/null"));
     }},
    {"DeviceTheUserMayNotWriteIsRefused",
     [](const fs::path& f) {
         // There is no fallback to /dev/null here: that device is normally writable by everyone,
         // and the row needs one with 0600 that nobody may not open.
         if (::mknod((f / "null").c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
             throw std::runtime_error("mknod");
         }
         return f / "null";
     },
     true, std::strerror(EACCES),
     [](const fs::path& f, const fs::path&) { EXPECT_TRUE(fs::is_character_file(f / "null")); }},
};

// Copies the table once for one kind of temporary file; adding a row to kTargets therefore adds a
// test to both suites below.
std::vector<TargetParam> Targets(TemporaryFile temporary) {
    std::vector<TargetParam> params;
    for (const auto& target : kTargets) {
        params.push_back({target, temporary});
    }
    return params;
}

// The prefixes Unnamed and Named keep the two runs of a row apart in the test list, since the row
// names are the same in both.
INSTANTIATE_TEST_SUITE_P(Unnamed, OutputTargets,
                         ::testing::ValuesIn(Targets(TemporaryFile::UnnamedWherePossible)),
                         [](const auto& info) { return std::string(info.param.target.name); });
INSTANTIATE_TEST_SUITE_P(Named, OutputTargets, ::testing::ValuesIn(Targets(TemporaryFile::Named)),
                         [](const auto& info) { return std::string(info.param.target.name); });

// --- before the bytes ----------------------------------------------------------

TEST_F(OutputFileTest, TheCheckCreatesNothingAndRefusesAsTheWriter) {
    // A path with no file behind it is a valid target, and accepting it must not leave an empty
    // file there.
    CheckOutputTarget(Folder() / "block.bin");
    EXPECT_TRUE(FolderNames(Folder()).empty());
    fs::create_directory(Folder() / "sub");
    try {
        CheckOutputTarget(Folder() / "sub");
        // Reached only if the check above did not throw. The case is written out by hand because
        // EXPECT_THROW would not give access to the message.
        ADD_FAILURE() << "a folder was taken";
    } catch (const EOutputFile& e) {
        EXPECT_EQ(e.Message(),
                  "Cannot write " + (Folder() / "sub").string() + ": " + std::strerror(EISDIR));
    }
    // An empty path and a path ending in a slash name no file to write, so both are refused.
    EXPECT_THROW(CheckOutputTarget(""), EOutputFile);
    EXPECT_THROW(CheckOutputTarget(Folder().string() + "/"), EOutputFile);
}

TEST_F(OutputFileTest, AWriterDroppedWithoutCommitLeavesTheTargetAsItWas) {
    for (auto temporary : {TemporaryFile::UnnamedWherePossible, TemporaryFile::Named}) {
        const auto target = OldFile(Folder(), 0600);
        {
            // The inner block destroys the writer before the checks, which is where an uncommitted
            // temporary file has to disappear.
            OutputFile file(target, temporary);
            // The kind is already settled when the writer is constructed; an existing regular file
            // is one to be replaced.
            EXPECT_EQ(file.Kind(), OutputKind::Replaced);
        }
        EXPECT_EQ(ReadFile(target), kOld);
        EXPECT_EQ(FolderNames(Folder()), std::vector<std::string>{"block.bin"});
    }
}

TEST_F(OutputFileTest, TheNamedTemporaryFileHasAShortHiddenName) {
    // The target does not exist yet and does not appear before Commit, so the single name found in
    // the folder is the temporary file of the writer that is still alive.
    const auto target = Folder() / std::string(255, 'n');
    OutputFile file(target, TemporaryFile::Named);
    const auto names = FolderNames(Folder());
    // Stops the test here because the next lines read names[0], which does not exist in an empty
    // list.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].size(), 14u) << names[0];
    // With a start position of 0, rfind can match at the very beginning only, which makes it a
    // prefix test.
    EXPECT_EQ(names[0].rfind(".z", 0), 0u) << names[0];
}

// --- descriptors ---------------------------------------------------------------

constexpr int kReportFd = 57; // a descriptor of the child's own, away from the pipe's
// Seven bytes long; the test with another process's descriptor checks its write against that
// number.
const std::string kHeader = "header\n";
const std::string kFooter = "footer\n";
const std::string kEarlier = "earlier line\n";

struct DescriptorCase {
    const char* name;
    int fd; // where the report is open
    // The path that names descriptor `fd` of process `pid`.
    std::function<std::string(const fs::path& folder, pid_t pid)> path;
};

// Each descriptor path is tried with both shell redirections, because appending and truncating
// leave different contents and a different place to write.
struct DescriptorParam {
    DescriptorCase target;
    bool append; // opened as with ">>", else as with ">"
};

void PrintTo(const DescriptorParam& p, std::ostream* os) {
    *os << p.target.name << (p.append ? " >>" : " >");
}

class OutputDescriptors : public OutputFileTest,
                          public ::testing::WithParamInterface<DescriptorParam> {};

// As `{ echo header; ... --output PATH; echo footer; } > report`: the report
// goes on where the header ended, and stays the file the shell opened.
TEST_P(OutputDescriptors, AreWrittenInPlaceAtTheirPosition) {
    const auto& [c, append] = GetParam();
    const auto report = Folder() / "report.txt";
    WriteFile(report, kEarlier, 0644);
    // Taken before the write: a replacement by rename would give the report another inode, while
    // writing in place keeps this one.
    const ino_t inode = Stat(report).st_ino;
    // The init-captures are needed because C++17 does not let a lambda capture structured bindings
    // by themselves. The child also keeps the test's own standard output intact when the case
    // replaces descriptor 1 or 2.
    const auto result = test::RunInChild([&, c = c, append = append] {
        // O_TRUNC drops the earlier line as ">" does, and O_APPEND keeps it as ">>" does, which is
        // why kEarlier appears in the expected text for the append cases alone.
        const int fd = ::open(report.c_str(), O_WRONLY | (append ? O_APPEND : O_TRUNC), 0644);
        // dup2 makes c.fd share one open file description with fd, including position and append
        // mode. The header therefore leaves c.fd at byte 7 of a truncated report, and the writer
        // has to continue there.
        if (fd < 0 || ::write(fd, kHeader.data(), kHeader.size()) < 0 || ::dup2(fd, c.fd) != c.fd) {
            throw std::runtime_error(std::strerror(errno));
        }
        ::close(fd);
        // The path is made inside the child, so the pid in it is the child's own and names the
        // descriptor just set up.
        std::string outcome = Write(c.path(Folder(), ::getpid()), TemporaryFile::Named);
        // Written after the writer has finished. In the truncated case the footer lands behind the
        // new bytes only if the writer moved the shared position, not a separate one of its own.
        if (::write(c.fd, kFooter.data(), kFooter.size()) < 0) {
            throw std::runtime_error(std::strerror(errno));
        }
        return outcome;
    });
    EXPECT_EQ(result, "");
    EXPECT_EQ(ReadFile(report), (append ? kEarlier : "") + kHeader + kNew + kFooter);
    EXPECT_EQ(Stat(report).st_ino, inode) << "the shell's file was replaced";
    for (const auto& name : FolderNames(Folder())) {
        // "out" is the link that LinkToStandardOutput makes; a different name would be something
        // the writer left.
        EXPECT_TRUE(name == "report.txt" || name == "out") << "left behind: " << name;
    }
}

// The paths spell out 57, so they have to change together with kReportFd.
const DescriptorCase kDescriptors[] = {
    {"DevStdout", 1, [](const fs::path&, pid_t) { return "/dev/stdout"; }},
    {"DevStderr", 2, [](const fs::path&, pid_t) { return "/dev/stderr"; }},
    {"DevFd", kReportFd, [](const fs::path&, pid_t) { return "/dev/fd/57"; }},
    {"ProcSelfFd", kReportFd, [](const fs::path&, pid_t) { return "/proc/self/fd/57"; }},
    {"ProcThreadSelfFd", kReportFd,
     [](const fs::path&, pid_t) { return "/proc/thread-self/fd/57"; }},
    {"ProcPidFd", kReportFd,
     [](const fs::path&, pid_t pid) { return "/proc/" + std::to_string(pid) + "/fd/57"; }},
    {"LinkToStandardOutput", 1,
     [](const fs::path& f, pid_t) {
         fs::create_symlink("/dev/stdout", f / "out");
         return (f / "out").string();
     }},
};

std::vector<DescriptorParam> DescriptorParams() {
    std::vector<DescriptorParam> params;
    for (const auto& c : kDescriptors) {
        params.push_back({c, false});
        params.push_back({c, true});
    }
    return params;
}

INSTANTIATE_TEST_SUITE_P(Targets, OutputDescriptors, ::testing::ValuesIn(DescriptorParams()),
                         [](const auto& info) {
                             // GoogleTest names do not admit ">" or ">>", so words tell the two
                             // modes apart.
                             return std::string(info.param.target.name) +
                                    (info.param.append ? "Appended" : "Truncated");
                         });

// Another process's descriptor is opened anew through /proc: its append mode
// and its position are kept.
TEST_F(OutputFileTest, AnotherProcesssDescriptorKeepsItsPositionAndAppendMode) {
    const auto report = Folder() / "report.txt";
    for (bool append : {false, true}) {
        SCOPED_TRACE(append ? ">>" : ">");
        WriteFile(report, kEarlier, 0644);
        const int fd = ::open(report.c_str(), O_WRONLY | (append ? O_APPEND : O_TRUNC));
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, kHeader.data(), kHeader.size()), 7);
        if (!append) {
            // Position 2 is neither the start nor the end, so a lost position shows: from 0 the
            // result would lack "he", and from 7 the whole header would stay. The append case
            // skips this, since its writes go to the end wherever the position is.
            ASSERT_EQ(::lseek(fd, 2, SEEK_SET), 2); // "he" and then the new bytes
        }
        // Built in the test process before the fork, so seen from the child this pid is another
        // process's.
        const std::string path =
            "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(fd);
        EXPECT_EQ(test::RunInChild([&] { return Write(path, TemporaryFile::Named); }), "");
        ::close(fd);
        EXPECT_EQ(ReadFile(report), append ? kEarlier + kHeader + kNew : "he" + kNew);
        EXPECT_EQ(FolderNames(Folder()), std::vector<std::string>{"report.txt"});
    }
}

TEST_F(OutputFileTest, ADescriptorNotOpenForWritingIsRefused) {
    const auto report = Folder() / "report.txt";
    WriteFile(report, kOld, 0644);
    const auto result = test::RunInChild([&] {
        const int fd = ::open(report.c_str(), O_RDONLY);
        // The duplicate keeps the read-only access of the original, although the file's mode would
        // allow writing.
        if (fd < 0 || ::dup2(fd, kReportFd) != kReportFd) {
            throw std::runtime_error(std::strerror(errno));
        }
        ::close(fd);
        // The three messages are joined with "|" so that one result string can carry them out of
        // the child in order.
        std::string outcome = Write("/dev/fd/57", TemporaryFile::Named) + "|";
        ::close(kReportFd);
        // getppid in the child is the test process, which is why the expected text below uses
        // getpid. The case needs 57 to be closed there as well as in the child.
        const std::string parents = "/proc/" + std::to_string(::getppid()) + "/fd/57";
        for (const std::string& path : {std::string("/proc/self/fd/57"), parents}) {
            try {
                // By now 57 is closed, so the check alone, without a writer, has to report EBADF
                // for both spellings.
                CheckOutputTarget(path);
            } catch (const EOutputFile& e) {
                outcome += e.Message() + "|";
            }
        }
        return outcome;
    });
    const std::string closed = std::strerror(EBADF);
    EXPECT_EQ(result, "Cannot write /dev/fd/57: the descriptor is not open for writing|"
                      "Cannot write /proc/self/fd/57: " +
                          closed + "|Cannot write /proc/" + std::to_string(::getpid()) +
                          "/fd/57: " + closed + "|");
    EXPECT_EQ(ReadFile(report), kOld);
    EXPECT_EQ(FolderNames(Folder()), std::vector<std::string>{"report.txt"});
}

// A descriptor shared with a program that made it non-blocking (a pipe
// that fills up) is waited on, not given up.
TEST_F(OutputFileTest, ANonBlockingDescriptorTakesEveryByte) {
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    // O_NONBLOCK is kept in the open file description, which the child inherits by fork, so its
    // writes fail with EAGAIN once the pipe is full.
    ASSERT_EQ(::fcntl(pipe[1], F_SETFL, O_NONBLOCK), 0);
    std::string received;
    // Started before the child because the bytes do not fit in the pipe: without a reader the
    // child would wait for room and the test would not end.
    std::thread reader([&] {
        char chunk[4096];
        ssize_t n;
        // read returns 0 only when no write end is open any more, so the loop outlasts the child
        // until the test closes its own copy.
        while ((n = ::read(pipe[0], chunk, sizeof chunk)) > 0) {
            received.append(chunk, static_cast<std::size_t>(n));
            std::this_thread::yield();
        }
    });
    // 1 << 20 is 1,048,576 bytes, sixteen times the usual Linux pipe buffer of 65,536. The value
    // 0x5A is 'Z' in ASCII, which the last check looks for.
    const std::vector<std::uint8_t> bytes(1 << 20, 0x5A); // many times a pipe's buffer
    const auto result = test::RunInChild([&] {
        try {
            OutputFile file("/dev/fd/" + std::to_string(pipe[1]));
            file.Commit(bytes);
            return std::string();
        } catch (const EOutputFile& e) {
            return e.Message();
        }
    });
    ::close(pipe[1]);
    // The write end has to be closed before this join; while it stays open the reader gets no end
    // of file and the join does not return.
    reader.join();
    ::close(pipe[0]);
    EXPECT_EQ(result, "");
    EXPECT_EQ(received.size(), bytes.size());
    // The size alone would not show bytes that were damaged on the way, so the content is searched
    // for anything other than 'Z'.
    EXPECT_EQ(received.find_first_not_of('Z'), std::string::npos);
}

// --- root without its capabilities ----------------------------------------------

struct CaplessCase {
    const char* name;
    mode_t mode;
    uid_t owner;
    std::string refusal; // empty: replaced
};

class RootWithoutCapabilities : public OutputFileTest,
                                public ::testing::WithParamInterface<CaplessCase> {};

// Logged in as root, the program has dropped its capabilities: user id 0 no
// longer overrides rights, nor gives files away.
TEST_P(RootWithoutCapabilities, KeepsOwnersOrRefuses) {
    const auto& c = GetParam();
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root";
    }
    // The file and its owner are set up while the process still has its capabilities; the child
    // gives them up afterwards.
    const auto target = OldFile(Folder(), c.mode);
    ::chown(target.c_str(), c.owner, c.owner == 0 ? 0 : kNoGroup);
    const auto refusal = test::RunInChild([&] {
        test::KeepRootWithoutCapabilities();
        return Write(target, TemporaryFile::UnnamedWherePossible);
    });
    EXPECT_EQ(refusal,
              c.refusal.empty() ? "" : "Cannot write " + target.string() + ": " + c.refusal);
    // The empty refusal decides the content, while the owner and mode below must be the same
    // whether the file was replaced or refused.
    EXPECT_EQ(ReadFile(target), c.refusal.empty() ? kNew : kOld);
    EXPECT_EQ(Stat(target).st_uid, c.owner);
    EXPECT_EQ(Stat(target).st_mode & 07777, c.mode);
    EXPECT_EQ(FolderNames(Folder()), std::vector<std::string>{"block.bin"});
}

// The first three rows differ in mode alone. 0600 and 0644 give others no write right, so they end
// in EACCES; 0666 passes that test and is stopped because the owner could not be kept. The last
// row needs neither capability.
INSTANTIATE_TEST_SUITE_P(
    Files, RootWithoutCapabilities,
    ::testing::Values(
        CaplessCase{"AnotherUsersPrivateFileIsRefused", 0600, kNobody, std::strerror(EACCES)},
        CaplessCase{"AnotherUsersReadableFileIsRefused", 0644, kNobody, std::strerror(EACCES)},
        CaplessCase{"AnotherUsersWritableFileIsRefused", 0666, kNobody,
                    "it belongs to user 65534, and this process may not make another user the "
                    "owner of the new file"},
        CaplessCase{"RootsOwnFileIsReplaced", 0644, 0, ""}),
    zembrit::test::CaseName{});

// --- the writer's own calls failing ---------------------------------------------

enum class Descriptor { Any, Folder, File };

// From now on system call `number` fails with `error` in this process, on
// the descriptor `fd` only when fd >= 0. False where this cannot be done.
bool FailCall(long number, int fd, int error) {
#if defined(__x86_64__)
    // A true comparison skips the return that follows it. The architecture is tested first because
    // call numbers differ between architectures. For fd 5, a call on 5 jumps to the last return
    // and fails, and others are allowed. For fd -1 the comparison value is 0xffffffff, and both
    // returns give the error, so the descriptor does not matter. One 32-bit load of the first
    // argument is enough for a descriptor.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(number), 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(fd), 1, 0),
        BPF_STMT(BPF_RET | BPF_K,
                 fd < 0 ? SECCOMP_RET_ERRNO | static_cast<unsigned>(error) : SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<unsigned>(error)),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    // PR_SET_NO_NEW_PRIVS comes first because the kernel demands it from a process without
    // CAP_SYS_ADMIN. A filter cannot be taken off again, so this belongs in a child that is about
    // to end.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
#else
    (void)number, (void)fd, (void)error;
    // The caller turns this into a skipped test, not a failure.
    return false;
#endif
}

// This process's descriptors of `folder` and of the file open in it.
std::pair<int, int> DescriptorsIn(const fs::path& folder) {
    // -1 means that no descriptor was found; FailCall takes a negative number to mean any
    // descriptor.
    int self = -1, file = -1;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        // With an error code, a link that cannot be read gives an empty path, which matches
        // neither test below, and the listing goes on.
        const auto link = fs::read_symlink(entry.path(), error).string();
        const int fd = std::stoi(entry.path().filename().string());
        if (link == folder.string()) {
            // /proc shows the real path, so the folder has to be passed without symbolic links in
            // it for this comparison to match.
            self = fd;
        } else if (link.rfind(folder.string() + "/", 0) == 0) {
            // An unnamed file still appears in /proc as a path below its folder, so the prefix
            // finds it too. The added "/" keeps a neighbour such as "/tmp/ab" from matching
            // "/tmp/a".
            file = fd;
        }
    }
    return {self, file};
}

struct FailingCallCase {
    const char* name;
    long number;
    // Narrows the failure to one step: close and fsync may be called on several descriptors, and
    // the outcome depends on which of them fails.
    Descriptor on;
    int error;
    uid_t owner;         // of the old file
    std::string outcome; // the message after "Cannot write PATH: " or after PATH
    bool replaced;       // the target is the new file (EOutputNotDurable)
};

class OutputFileFailingCalls : public OutputFileTest,
                               public ::testing::WithParamInterface<FailingCallCase> {};

TEST_P(OutputFileFailingCalls, AreReportedForWhatTheyLeft) {
    const auto& c = GetParam();
    if (::geteuid() != 0) {
        GTEST_SKIP() << "the cases make files of other users";
    }
    const auto target = OldFile(Folder(), 0640);
    ::chown(target.c_str(), c.owner, c.owner == 0 ? 0 : kNoGroup);
    const auto result = test::RunInChild([&]() -> std::string {
        // The writer is made before the filter is installed, so that opening is not affected and
        // its descriptors exist to be looked up.
        OutputFile file(target, TemporaryFile::UnnamedWherePossible);
        const auto [folder, written] = DescriptorsIn(Folder());
        // -1 makes the call fail on whatever descriptor it is used; otherwise the number found for
        // the folder or the new file is taken.
        const int fd = c.on == Descriptor::Any ? -1 : c.on == Descriptor::Folder ? folder : written;
        if (!FailCall(c.number, fd, c.error)) {
            return "skip";
        }
        try {
            file.Commit(Bytes(kNew));
            return "";
        } catch (const EOutputNotDurable& e) {
            // The prefix carries the exception's type through the string result, so the test can
            // tell "replaced but not confirmed" from a plain refusal.
            return "replaced: " + e.Message();
        } catch (const EOutputFile& e) {
            return e.Message();
        }
    });
    if (result == "skip") {
        GTEST_SKIP() << "no system call filter here";
    }
    // The two messages are built differently: "PATH was replaced, but ..." against "Cannot write
    // PATH: ...".
    EXPECT_EQ(result, c.replaced ? "replaced: " + target.string() + " " + c.outcome
                                 : "Cannot write " + target.string() + ": " + c.outcome);
    EXPECT_EQ(ReadFile(target), c.replaced ? kNew : kOld);
    EXPECT_EQ(Stat(target).st_uid, c.owner);
    EXPECT_EQ(Stat(target).st_mode & 07777, 0640u);
    EXPECT_EQ(FolderNames(Folder()), std::vector<std::string>{"block.bin"});
}

// The rows fall on both sides of the rename. A failing fchmod or fchown comes before it, so the
// old file remains; a failing fsync of the folder or close of the file comes after it, so the new
// file is already in place. The fchown row uses a file of nobody's, because a file made by root
// then needs another owner.
INSTANTIATE_TEST_SUITE_P(
    Calls, OutputFileFailingCalls,
    ::testing::Values(
        FailingCallCase{
            "ModeThatCannotBeGivenLeavesTheTarget", SYS_fchmod, Descriptor::Any, EPERM, 0,
            "the new file cannot keep the mode: " + std::string(std::strerror(EPERM)), false},
        FailingCallCase{
            "OwnerThatCannotBeGivenLeavesTheTarget", SYS_fchown, Descriptor::Any, EPERM, kNobody,
            "the new file cannot keep the owner and group: " + std::string(std::strerror(EPERM)),
            false},
        FailingCallCase{"FolderFlushFailingAfterTheNamingSaysTheFileWasReplaced", SYS_fsync,
                        Descriptor::Folder, EIO, 0,
                        "was replaced, but it is not confirmed on disk: " +
                            std::string(std::strerror(EIO)),
                        true},
        FailingCallCase{
            "CloseFailingAfterTheNamingSaysTheFileWasReplaced", SYS_close, Descriptor::File, EIO, 0,
            "was replaced, but it is not confirmed on disk: " + std::string(std::strerror(EIO)),
            true}),
    zembrit::test::CaseName{});

// --- signals -------------------------------------------------------------------

struct SignalCase {
    int signal;
    TemporaryFile temporary;
    // sigabbrev_np is a glibc extension that gives the name without its prefix, such as INT for
    // SIGINT.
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
    // The pipe tells the test that the writer exists. A signal sent earlier could end the child
    // before there was anything to clean up, and the case would prove nothing.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // Forked directly because the test needs the pid to signal and the raw wait status.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore); // SIGQUIT would dump one
        try {
            OutputFile file(target, temporary);
            (void)!::write(ready[1], "R", 1);
            // pause returns when a signal handler returns, so the loop keeps the child from
            // leaving by itself.
            for (;;) {
                ::pause();
            }
        } catch (...) {
        }
        ::_exit(1);
    }
    ::close(ready[1]);
    char byte = 0;
    // Gives 1 for the byte sent, or 0 if the child ended without sending it. The second result
    // needs the test's own write end closed first; otherwise this would wait forever.
    const bool opened = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (opened && temporary == TemporaryFile::Named) {
        // The old block.bin and the temporary file make two. The count is left out for the other
        // kind, whose file may have no name in the folder.
        EXPECT_EQ(FolderNames(Folder()).size(), 2u) << "the named temporary file exists meanwhile";
    }
    ::kill(child, signal);
    int status = 0;
    // Waits before the folder is examined, so that the child's clean-up is over, and before the
    // assertion on opened, so that the child is collected in that case too.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(opened) << "the writer was not made";
    // A handler may remove the temporary file, but the process still has to die by the same
    // signal; a plain exit would hide the cause from a shell or parent.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
        << "status " << status << ": the signal must still end the process";
    EXPECT_EQ(ReadFile(target), kOld);
    EXPECT_EQ(FolderNames(Folder()), std::vector<std::string>{"block.bin"});
}

std::vector<SignalCase> SignalCases() {
    std::vector<SignalCase> cases;
    // Eight signals with two kinds of temporary file, and SIGKILL with one, make 17 cases.
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM}) {
        cases.push_back({signal, TemporaryFile::Named});
        cases.push_back({signal, TemporaryFile::UnnamedWherePossible});
    }
    // SIGKILL cannot be caught, so no handler could remove a named file. An unnamed one is freed
    // by the kernel when its last descriptor closes, hence the single kind here.
    cases.push_back({SIGKILL, TemporaryFile::UnnamedWherePossible});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Signals, OutputFileSignals, ::testing::ValuesIn(SignalCases()),
                         [](const auto& info) {
                             // Yields names such as INTNamed and KILLUnnamed, unique because each
                             // signal appears at most once per kind.
                             return std::string(sigabbrev_np(info.param.signal)) +
                                    (info.param.temporary == TemporaryFile::Named ? "Named"
                                                                                  : "Unnamed");
                         });

} // namespace
} // namespace zembrit::platform
