// The whole-or-nothing writer on Windows against every kind of target: what it
// writes, what it refuses before producing a byte (the check and the writer
// alike), leftovers of earlier runs, failures while the file is put in place,
// device names written in place, and a process killed while writing. Each
// case runs both ways the writer has: with the file functions of Vista and
// later, and as on Windows XP without them (platform/windows/windows_file_api.h).
#include "platform/files/output_file.h"
#include "platform/windows/windows_file_api.h"
#include "tests/support/case_table.h"
#include "tests/support/case_twin.h"
#include "tests/support/output_texts.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/write_file.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace zembrit::platform {
namespace {

using zembrit::test::PrintTo;

namespace fs = std::filesystem;

using test::Bytes;
using test::FolderNames;
using test::kNew;
using test::kOld;
using test::WriteFile;

// For a path that cannot be queried this is INVALID_FILE_ATTRIBUTES, which has all bits set, so a
// test for one bit then comes out true.
DWORD Attributes(const fs::path& path) {
    return GetFileAttributesW(path.wstring().c_str());
}

void SetAttributes(const fs::path& path, DWORD attributes) {
    // A failed ASSERT leaves only this helper; the calling case is marked as failed but goes on.
    ASSERT_TRUE(SetFileAttributesW(path.wstring().c_str(), attributes)) << path;
}

// The system's words for `error`, as the writer gives them.
std::string SystemWords(DWORD error) {
    char text[512] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                   text, sizeof text, nullptr);
    std::string words(text);
    // System messages end in a full stop and a line break: "Access is denied.\r\n" becomes "Access
    // is denied".
    while (!words.empty() && std::strchr("\r\n .", words.back())) {
        words.pop_back();
    }
    return words;
}

// The whole name has to match, with exactly eight lowercase hex digits: .z00000000.tmp does,
// block.bin.ztmp does not.
bool IsTemporaryName(const std::string& name) {
    static const std::regex temporary(R"(\.z[0-9a-f]{8}\.tmp)");
    return std::regex_match(name, temporary);
}

// Writes kNew to `target`; returns "" or the refusal.
std::string Write(const fs::path& target) {
    // The constructor and Commit are both inside the try, so the text returned does not tell which
    // of the two refused.
    try {
        OutputFile file(target);
        file.Commit(Bytes(kNew));
        return "";
    } catch (const EOutputFile& e) {
        return e.Message();
    }
}

// Has the same form of result as Write, so that a case can compare the two texts directly.
std::string Check(const fs::path& target) {
    try {
        CheckOutputTarget(target);
        return "";
    } catch (const EOutputFile& e) {
        return e.Message();
    }
}

// The file functions the writer finds: those of this system, or as on XP.
enum class Api { Vista, WindowsXp };

const char* ApiName(Api api) {
    return api == Api::Vista ? "Vista" : "WindowsXp";
}

// GoogleTest finds this by argument-dependent lookup and shows the name of a parameter instead of
// its number.
void PrintTo(Api api, std::ostream* os) {
    *os << ApiName(api);
}

// Base of the fixtures here. SetUp switches the file functions to what the derived class's TheApi
// says, and TearDown switches them back; the switch belongs to no object, so without that step the
// XP setting would carry over into later tests.
class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        windows_file_api::ActAsWindowsXp(TheApi() == Api::WindowsXp);
        previous_ = fs::current_path();
    }
    // Before the folder goes, which Windows keeps while it is the current one.
    void TearDown() override {
        fs::current_path(previous_); // a case may have gone into the folder
        windows_file_api::ActAsWindowsXp(false);
    }
    const fs::path& Folder() const { return folder_.Path(); }
    virtual Api TheApi() const = 0;

private:
    fs::path previous_;
    test::TempFolder folder_;
};

// The cases that hold both ways.
class OutputFileBothWays : public OutputFileTest, public ::testing::WithParamInterface<Api> {
protected:
    Api TheApi() const override { return GetParam(); }
};

// The lambda ends each test's name in Vista or WindowsXp instead of an index, as in
// Api/OutputFileBothWays.CommitOnlyOnce/Vista.
INSTANTIATE_TEST_SUITE_P(Api, OutputFileBothWays, ::testing::Values(Api::Vista, Api::WindowsXp),
                         [](const auto& info) { return std::string(ApiName(info.param)); });

// A table of cases, each run both ways.
template <typename Case>
class OutputFileCases : public OutputFileTest,
                        public ::testing::WithParamInterface<std::tuple<Api, Case>> {
protected:
    // GetParam sits in a base that depends on Case, so the compiler finds it only through this->.
    Api TheApi() const override { return std::get<0>(this->GetParam()); }
    const Case& TheCase() const { return std::get<1>(this->GetParam()); }
};

// Combine pairs each Api with each case, so a table of three entries gives six tests. Taking the
// array by reference keeps its length N.
template <typename Case, std::size_t N> auto BothWays(const Case (&cases)[N]) {
    return ::testing::Combine(::testing::Values(Api::Vista, Api::WindowsXp),
                              ::testing::ValuesIn(cases));
}

// Joins the two halves of the parameter, as in Vista_NewFile. GoogleTest wants these names unique
// within a suite and made of letters, digits and underscores, which also binds the name field of
// each table.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<std::tuple<Api, Case>>& info) {
    return std::string(ApiName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
}

// The cases that need what only Vista and later have: symbolic links, and a
// temporary file removed by the system when its handle closes (on XP, a
// process killed while writing leaves it).
class OutputFileOnVista : public OutputFileTest {
protected:
    Api TheApi() const override { return Api::Vista; }
};

// --- the table of targets --------------------------------------------------------

struct TargetCase {
    // Becomes part of the test's name, so it has to be unique in the table and hold no spaces or
    // punctuation.
    const char* name;
    // Makes the target (and whatever lies beside it) in `folder`.
    std::function<fs::path(const fs::path& folder)> make;
    // Only the words after "Cannot write <target>: "; the test puts that start in front itself.
    std::string refusal; // the reason; empty: written
    // Checks the target afterwards (also after a refusal).
    std::function<void(const fs::path& target)> check;
};

// TEST_P builds identifiers out of the fixture's name, so the template instance needs a plain name
// of its own.
class OutputTargets : public OutputFileCases<TargetCase> {};

TEST_P(OutputTargets, WrittenWholeOrRefusedBeforeAnyByte) {
    const auto& c = TheCase();
    const fs::path target = c.make(Folder());
    // Taken after make has run, so the leftovers a case plants count as present and have to
    // survive.
    const auto before = FolderNames(Folder());

    const std::string checked = Check(target);
    EXPECT_EQ(FolderNames(Folder()), before) << "the check creates nothing";
    const std::string refusal = Write(target);
    // Holds for both kinds of case: two empty strings where the target is written, the same
    // refusal text where it is not.
    EXPECT_EQ(checked, refusal) << "the check refuses as the writer does";

    auto after = FolderNames(Folder());
    if (c.refusal.empty()) {
        EXPECT_EQ(refusal, "");
        EXPECT_EQ(test::ReadFile(target), kNew);
        // An existing target leaves the list as it was; a new one adds its own name and nothing
        // else. With block.bin.ztmp planted, the list grows to block.bin and block.bin.ztmp. It is
        // sorted again to compare with what FolderNames returns.
        auto expected = before;
        const std::string name = target.filename().string();
        if (std::find(expected.begin(), expected.end(), name) == expected.end()) {
            expected.push_back(name);
            std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(after, expected) << "no temporary file left, leftovers of other runs kept";
    } else {
        EXPECT_EQ(refusal, "Cannot write " + target.string() + ": " + c.refusal);
        EXPECT_EQ(after, before) << "nothing created";
    }
    if (c.check) {
        c.check(target);
    }
}

// Returns the path it was given, so a table entry can make the file and name it in one expression.
fs::path Old(const fs::path& file) {
    WriteFile(file, kOld);
    return file;
}

void KeptOld(const fs::path& target) {
    EXPECT_EQ(test::ReadFile(target), kOld);
}

// The writer's temporary file is hidden while it exists, so this catches that attribute being
// carried over to the finished target. A missing target fails here too, since its attributes read
// as all bits set.
void PlainNewFile(const fs::path& target) {
    const DWORD attributes = Attributes(target);
    EXPECT_FALSE(attributes & FILE_ATTRIBUTE_HIDDEN) << attributes;
    EXPECT_FALSE(attributes & FILE_ATTRIBUTE_READONLY) << attributes;
}

// An empty third field means the target gets written, any other is the reason for the refusal. The
// thirteen entries give 26 tests.
const TargetCase kTargets[] = {
    {"NewFile", [](const fs::path& f) { return f / "block.bin"; }, "", PlainNewFile},
    {"ExistingFileReplaced", [](const fs::path& f) { return Old(f / "block.bin"); }, "",
     PlainNewFile},
    {"NewFileBesideALeftoverOfTheOldNaming",
     [](const fs::path& f) {
         // A fixed name beside the target, unlike the names that IsTemporaryName accepts. The
         // writer has to leave such a file alone, content included.
         WriteFile(f / "block.bin.ztmp", "left by an earlier run");
         return f / "block.bin";
     },
     "",
     [](const fs::path& target) {
         EXPECT_EQ(test::ReadFile(target.string() + ".ztmp"), "left by an earlier run");
     }},
    {"ExistingFileBesideAReadOnlyLeftoverOfTheOldNaming",
     [](const fs::path& f) {
         WriteFile(f / "block.bin.ztmp", "left by an earlier run");
         // A read-only file can be neither overwritten nor deleted as it stands, so a writer that
         // needed this name for itself would fail here.
         SetAttributes(f / "block.bin.ztmp", FILE_ATTRIBUTE_READONLY);
         return Old(f / "block.bin");
     },
     "", nullptr},
    {"BesideAFolderOfTheOldTemporaryName",
     [](const fs::path& f) {
         // A folder in that place could not be opened as a file, so the write succeeds only if the
         // writer does not use the name.
         fs::create_directory(f / "block.bin.ztmp");
         return Old(f / "block.bin");
     },
     "", nullptr},
    {"BesideLeftoversOfTheNewNaming",
     [](const fs::path& f) {
         // The lowest and the highest name the pattern allows. Both files have to be there still
         // after the write.
         WriteFile(f / ".z00000000.tmp", "left");
         WriteFile(f / ".zffffffff.tmp", "left");
         return Old(f / "block.bin");
     },
     "", nullptr},
    {"HiddenFileStaysHidden",
     [](const fs::path& f) {
         const auto file = Old(f / "block.bin");
         // The opposite of PlainNewFile: here the attribute was on the target before, so it has to
         // be on the file that takes its place.
         SetAttributes(file, FILE_ATTRIBUTE_HIDDEN);
         return file;
     },
     "", [](const fs::path& target) { EXPECT_TRUE(Attributes(target) & FILE_ATTRIBUTE_HIDDEN); }},
    {"NameOutsideTheAnsiCodePage",
     [](const fs::path& f) { return Old(f / L"bl\u00f6ck-\u20ac-\u0416.bin"); }, "", nullptr},
    {"RelativePath",
     [](const fs::path& f) {
         // A bare name has an empty parent path, so the writer has to work in the current folder.
         // TearDown goes back to the previous one.
         fs::current_path(f);
         return fs::path("block.bin");
     },
     "", nullptr},
    {"BareNameOfAnExistingFile",
     [](const fs::path& f) {
         Old(f / "block.bin");
         fs::current_path(f);
         return fs::path("block.bin");
     },
     "", nullptr},
    {"ReadOnlyFile",
     [](const fs::path& f) {
         const auto file = Old(f / "block.bin");
         // Set only after Old has written the file, since the attribute would keep that write from
         // succeeding.
         SetAttributes(file, FILE_ATTRIBUTE_READONLY);
         return file;
     },
     std::strerror(EACCES),
     [](const fs::path& target) {
         KeptOld(target);
         EXPECT_TRUE(Attributes(target) & FILE_ATTRIBUTE_READONLY);
     }},
    {"Folder",
     [](const fs::path& f) {
         fs::create_directory(f / "sub");
         return f / "sub";
     },
     std::strerror(EISDIR), [](const fs::path& target) { EXPECT_TRUE(fs::is_directory(target)); }},
    {"MissingFolder", [](const fs::path& f) { return f / "missing" / "block.bin"; },
     std::strerror(ENOENT), nullptr},
};

// Gives names such as Targets/OutputTargets.WrittenWholeOrRefusedBeforeAnyByte/Vista_NewFile.
INSTANTIATE_TEST_SUITE_P(Targets, OutputTargets, BothWays(kTargets), CaseName<TargetCase>);

TEST_P(OutputFileBothWays, APathWithoutAFileNameIsRefused) {
    // An empty path, and a folder's path with a separator at its end: filename() is empty for
    // both. Unlike the other refusals this one puts the path in quotes, so the empty path reads as
    // Cannot write '': no file name.
    for (const fs::path& path : {fs::path(), Folder() / ""}) {
        SCOPED_TRACE(path);
        const std::string message = "Cannot write '" + path.string() + "': no file name";
        EXPECT_EQ(Check(path), message);
        EXPECT_EQ(Write(path), message);
    }
    EXPECT_TRUE(FolderNames(Folder()).empty());
}

TEST_P(OutputFileBothWays, AFileAnotherProgramHoldsWithoutSharingIsRefusedBeforeAnyByte) {
    const auto target = Old(Folder() / "block.bin");
    // Shared with no one, and shared for reading and writing but not removal.
    for (const DWORD share : {DWORD{0}, DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE}}) {
        SCOPED_TRACE(share);
        const HANDLE held = CreateFileW(target.wstring().c_str(), GENERIC_READ, share, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        const std::string refusal = Write(target);
        EXPECT_EQ(Check(target), refusal);
        // Closed before KeptOld, because a handle that shares nothing would keep the test itself
        // from reading the file.
        CloseHandle(held);
        EXPECT_EQ(refusal,
                  "Cannot write " + target.string() + ": " + SystemWords(ERROR_SHARING_VIOLATION));
        KeptOld(target);
        EXPECT_EQ(FolderNames(Folder()), std::vector<std::string>{"block.bin"});
    }
}

TEST_F(OutputFileOnVista, ASymbolicLinkStaysALinkAndTheFileItLeadsToIsReplaced) {
    const auto file = Old(Folder() / "real.bin");
    const auto link = Folder() / "link.bin";
    // The flag lets an account without the symbolic link privilege make one where Windows has
    // developer mode on. Where that fails the case is skipped, not failed.
    if (!CreateSymbolicLinkW(link.wstring().c_str(), file.wstring().c_str(),
                             SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
        GTEST_SKIP() << "no symbolic links here (error " << GetLastError() << ")";
    }
    // The invalid value has to be ruled out first: with all bits set it would pass for a reparse
    // point.
    if (Attributes(link) == INVALID_FILE_ATTRIBUTES ||
        !(Attributes(link) & FILE_ATTRIBUTE_REPARSE_POINT)) {
        // Wine 8 reports success and makes no link that Windows programs see.
        GTEST_SKIP() << "symbolic links are not made here";
    }
    EXPECT_EQ(Write(link), "");
    EXPECT_EQ(test::ReadFile(file), kNew);
    // GetFileAttributesW describes the link itself and not the file it leads to, so the bit would
    // be gone if the writer had put a plain file in the link's place.
    EXPECT_TRUE(Attributes(link) & FILE_ATTRIBUTE_REPARSE_POINT) << "still a link";
    EXPECT_EQ(FolderNames(Folder()), (std::vector<std::string>{"link.bin", "real.bin"}));
}

// --- the temporary file -----------------------------------------------------------

TEST_P(OutputFileBothWays, TheTemporaryFileIsHiddenBesideTheTargetAndGoesWithAnUncommittedWriter) {
    // The new target comes first because that round needs an empty folder, and the second round
    // leaves block.bin behind.
    for (const bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "existing target" : "new target");
        const auto target = Folder() / "block.bin";
        if (exists) {
            Old(target);
        }
        {
            // Constructing the writer is enough to make the temporary file. The end of this block
            // destroys the writer without a Commit, which has to remove the file again.
            OutputFile file(target);
            // A target that does not exist yet is of this kind too; InPlace is what the device
            // cases expect.
            EXPECT_EQ(file.Kind(), OutputKind::Replaced);
            auto names = FolderNames(Folder());
            // Drops the old target if there is one, so that in both rounds just the temporary name
            // is left to look at.
            std::erase(names, "block.bin");
            ASSERT_EQ(names.size(), 1u);
            EXPECT_TRUE(IsTemporaryName(names[0])) << names[0];
            EXPECT_TRUE(Attributes(Folder() / names[0]) & FILE_ATTRIBUTE_HIDDEN);
        }
        if (exists) {
            KeptOld(target);
            EXPECT_EQ(FolderNames(Folder()), std::vector<std::string>{"block.bin"});
        } else {
            EXPECT_TRUE(FolderNames(Folder()).empty());
        }
    }
}

// Neither writer has committed when the names are counted and a.bin does not exist yet, so the two
// names are the two temporary files. The commits then run in reverse order of construction, and
// the later one wins: kOld is written first and kNew replaces it.
TEST_P(OutputFileBothWays, TwoWritersOfOneFolderTakeTwoTemporaryFiles) {
    OutputFile first(Folder() / "a.bin");
    OutputFile second(Folder() / "a.bin");
    EXPECT_EQ(FolderNames(Folder()).size(), 2u);
    second.Commit(Bytes(kOld));
    first.Commit(Bytes(kNew));
    EXPECT_EQ(test::ReadFile(Folder() / "a.bin"), kNew);
    EXPECT_EQ(FolderNames(Folder()), std::vector<std::string>{"a.bin"});
}

TEST_P(OutputFileBothWays, CommitOnlyOnce) {
    OutputFile file(Folder() / "block.bin");
    file.Commit(Bytes(kNew));
    // The second call has to throw before it touches the target, which the next line shows by
    // finding the first bytes still there.
    EXPECT_THROW(file.Commit(Bytes(kOld)), EOutputFile);
    EXPECT_EQ(test::ReadFile(Folder() / "block.bin"), kNew);
}

// --- failures while the new file is put in place ----------------------------------

struct LateFailure {
    const char* name;
    // Only the state before the writer is made; interfere may still put something at that path
    // afterwards.
    bool exists; // the target exists when the writer is made
    // Done between making the writer and Commit; returns what undoes it.
    std::function<std::function<void()>(const fs::path& target)> interfere;
    // Runs after the undo and looks at what interfere or the test left at the target.
    std::function<void(const fs::path& target)> check;
};

class OutputLateFailures : public OutputFileCases<LateFailure> {};

// The interference starts after the writer has accepted the target and ends only after the writer
// is destroyed. Commit and the removal of the temporary file therefore both happen while it lasts.
TEST_P(OutputLateFailures, LeaveTheTargetAsItWasAndNoTemporaryFile) {
    const auto& c = TheCase();
    const auto target = Folder() / "block.bin";
    if (c.exists) {
        Old(target);
    }
    std::function<void()> undo;
    std::string message;
    {
        OutputFile file(target);
        undo = c.interfere(target);
        try {
            file.Commit(Bytes(kNew));
        } catch (const EOutputFile& e) {
            message = e.Message();
        }
    }
    // Has to come before the check: a handle held without sharing would keep KeptOld from reading
    // the target.
    undo();
    // rfind with position 0 can match only at the start, so this tests for a prefix. The reason
    // after it differs from case to case and is left open.
    EXPECT_EQ(message.rfind("Cannot write " + target.string() + ": ", 0), 0u) << message;
    // The name is expected even where no target existed at first, because there it is the folder
    // that interfere made.
    EXPECT_EQ(FolderNames(Folder()), std::vector<std::string>{"block.bin"}) << "no temporary file";
    c.check(target);
}

const LateFailure kLateFailures[] = {
    {"TargetHeldWithoutSharing", true,
     [](const fs::path& target) -> std::function<void()> {
         const HANDLE held = CreateFileW(target.wstring().c_str(), GENERIC_READ, 0, nullptr,
                                         OPEN_EXISTING, 0, nullptr);
         EXPECT_NE(held, INVALID_HANDLE_VALUE);
         // The handle is copied into the lambda, which outlives this function and closes it once
         // the writer is gone.
         return [held] { CloseHandle(held); };
     },
     KeptOld},
    {"TargetMadeReadOnly", true,
     [](const fs::path& target) -> std::function<void()> {
         SetAttributes(target, FILE_ATTRIBUTE_READONLY);
         return [] {};
     },
     KeptOld},
    {"NewTargetTakenByAFolder", false,
     [](const fs::path& target) -> std::function<void()> {
         // The file inside keeps the folder from being removed as an empty one could be, and gives
         // the check something to read.
         fs::create_directory(target);
         WriteFile(target / "inside", kOld);
         return [] {};
     },
     [](const fs::path& target) { EXPECT_EQ(test::ReadFile(target / "inside"), kOld); }},
};

INSTANTIATE_TEST_SUITE_P(Commit, OutputLateFailures, BothWays(kLateFailures),
                         CaseName<LateFailure>);

// --- a name that differs from another only in case ---------------------------------

// A folder may hold two names that differ only in case (under Wine on a
// Linux file system, or in a folder marked case-sensitive on Windows 10).
// Makes BLOCK.BIN, holding "twin", beside `target` (tests/support/case_twin.h).
bool MakeCaseTwin(const fs::path& target) {
    // False means the folder does not tell names apart by case. BLOCK.BIN would then be the target
    // itself, so the callers skip.
    return test::MakeCaseTwin(target.parent_path(), "BLOCK.BIN", "twin");
}

TEST_P(OutputFileBothWays, ATargetWithACaseTwinIsRefusedBeforeAnyByte) {
    const auto target = Old(Folder() / "block.bin");
    if (!MakeCaseTwin(target)) {
        GTEST_SKIP() << "this folder does not tell names apart by case";
    }
    const std::string message =
        "Cannot write " + target.string() + ": BLOCK.BIN beside it differs from it only in case";
    EXPECT_EQ(Check(target), message);
    EXPECT_EQ(Write(target), message);
    KeptOld(target);
    EXPECT_EQ(test::ReadFile(Folder() / "BLOCK.BIN"), "twin");
    // Capital letters sort before small ones, so the twin comes first.
    EXPECT_EQ(FolderNames(Folder()), (std::vector<std::string>{"BLOCK.BIN", "block.bin"}));
}

// A twin that comes once the writer is made makes ReplaceFileW fail after it
// has removed the old file: the new bytes are then put in its place, or kept
// under a name the message gives. Never are both the old and the new gone.
TEST_P(OutputFileBothWays, ACaseTwinThatComesBeforeTheCommitLosesNoBytes) {
    const auto target = Old(Folder() / "block.bin");
    std::string message;
    bool twin = false;
    {
        OutputFile file(target);
        // Made after the constructor has looked at the folder; a twin already there would be
        // refused at that point, as in the case above, and Commit would not be reached.
        twin = MakeCaseTwin(target);
        try {
            file.Commit(Bytes(kNew));
        } catch (const EOutputFile& e) {
            message = e.Message();
        }
    }
    if (!twin) {
        GTEST_SKIP() << "this folder does not tell names apart by case";
    }
    EXPECT_EQ(test::ReadFile(Folder() / "BLOCK.BIN"), "twin");
    // What is left once the twin is taken out: the target, a file with kept bytes, or both.
    auto others = FolderNames(Folder());
    std::erase(others, "BLOCK.BIN");
    // Two endings are accepted. Without a message the commit has to have worked in full, with the
    // new bytes at the target and no other file beside the twin.
    if (message.empty()) {
        EXPECT_EQ(test::ReadFile(target), kNew);
        EXPECT_EQ(others, std::vector<std::string>{"block.bin"});
        return;
    }
    // Refused: the new bytes are kept under the name the message gives.
    const std::string start = "Cannot write " + target.string() + ": ";
    const std::string keptIn = "; the new bytes are kept in ";
    ASSERT_EQ(message.rfind(start, 0), 0u) << message;
    const auto at = message.find(keptIn);
    ASSERT_NE(at, std::string::npos) << message;
    // The path runs from the end of the marker to the end of the message, so the writer may put
    // nothing after it: "...; the new bytes are kept in C:\t\x.bin" gives C:\t\x.bin.
    const fs::path keptFile = message.substr(at + keptIn.size());
    EXPECT_EQ(keptFile.parent_path(), Folder());
    EXPECT_EQ(test::ReadFile(keptFile), kNew);
    EXPECT_FALSE(Attributes(keptFile) & FILE_ATTRIBUTE_HIDDEN) << "kept where the user sees it";
    EXPECT_FALSE(keptFile.filename().string().starts_with(".")) << "not hidden under Wine either";
    std::erase(others, keptFile.filename().string());
    // With the kept file taken out too, only the old target may remain. Any other name would be a
    // temporary file left behind.
    EXPECT_TRUE(others.empty() || others == std::vector<std::string>{"block.bin"})
        << "no temporary file left; the old file, if the system kept it";
}

// --- devices, written in place ----------------------------------------------------

struct DeviceCase {
    const char* name;
    const char* path;
};

class OutputDevices : public OutputFileCases<DeviceCase> {};

TEST_P(OutputDevices, AreWrittenInPlaceAndNeverCreated) {
    // NUL and nul are relative names, so a writer that took them for files would create them in
    // this folder, where the checks for an empty folder would see them.
    fs::current_path(Folder());
    const fs::path target = TheCase().path;
    EXPECT_EQ(Check(target), "");
    {
        OutputFile file(target);
        // In place means that the bytes go straight to the device, so neither a temporary file nor
        // a rename takes part.
        EXPECT_EQ(file.Kind(), OutputKind::InPlace);
        EXPECT_TRUE(FolderNames(Folder()).empty()) << "no temporary file";
        file.Commit(Bytes(kNew));
    }
    EXPECT_TRUE(FolderNames(Folder()).empty());
}

// Two spellings of the bare name, since Windows ignores case in device names, and one path through
// the device namespace, which has no ordinary folder in front.
const DeviceCase kNullDevices[] = {
    {"Upper", "NUL"},
    {"Lower", "nul"},
    {"DeviceNamespace", "\\\\.\\NUL"},
};

INSTANTIATE_TEST_SUITE_P(Null, OutputDevices, BothWays(kNullDevices), CaseName<DeviceCase>);

// The process id keeps test programs that run at the same time apart: "written" in process 42
// gives \\.\pipe\zembrit-out-42-written. The text is widened char by char, so it has to be ASCII.
std::wstring PipeName(const char* what) {
    return L"\\\\.\\pipe\\zembrit-out-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::wstring(what, what + std::strlen(what));
}

TEST_P(OutputFileBothWays, ANamedPipeIsWrittenInPlaceAndTheCheckLeavesItsInstanceFree) {
    const std::wstring name = PipeName("written");
    // Inbound, so clients can only write, and limited to one instance. A check that opened the
    // pipe would use that instance up, and the Write after it would be refused.
    const HANDLE server =
        CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE, 1, 0, 4096, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    std::string received;
    std::thread reader([&] {
        // Waits until a client opens the pipe. If one came before this call it returns FALSE, yet
        // the connection can be used, so the result is not looked at.
        ConnectNamedPipe(server, nullptr);
        char buffer[256];
        DWORD read = 0;
        // This is the Win32 function; the test helper is spelled test::ReadFile. The call fails
        // once the writer has closed its end and the bytes are used up, which ends the loop.
        while (ReadFile(server, buffer, sizeof buffer, &read, nullptr) && read > 0) {
            received.append(buffer, read);
        }
    });
    const fs::path target(name);
    EXPECT_EQ(Check(target), "");
    const std::string refusal = Write(target);
    EXPECT_EQ(refusal, "") << "the one instance was still free";
    if (!refusal.empty()) {
        // Lets the reader go on: it waits for a writer.
        const HANDLE client =
            CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (client != INVALID_HANDLE_VALUE) {
            // Connecting and closing at once lets ConnectNamedPipe return and the first read fail,
            // so the join below does not wait for ever.
            CloseHandle(client);
        }
    }
    // The thread appends to received without a lock, so the string may be read only after the
    // join.
    reader.join();
    CloseHandle(server);
    EXPECT_EQ(received, kNew);
}

TEST_P(OutputFileBothWays, AMissingNamedPipeIsRefusedBeforeAnyByte) {
    const fs::path target(PipeName("missing"));
    EXPECT_EQ(Write(target), "Cannot write " + target.string() + ": " + std::strerror(ENOENT));
}

// --- a process killed while it writes ------------------------------------------------

constexpr char kChildFolder[] = "ZEMBRIT_OUTPUT_CHILD_FOLDER";
// Differs from the 0 of a child that runs to a normal end, so this status shows that the child got
// as far as TerminateProcess.
constexpr UINT kChildKilled = 7;

// When the test program is started as the child of the case below, it makes
// a writer and is killed before it commits.
const bool kRunAsChild = [] {
    const char* folder = std::getenv(kChildFolder);
    if (folder == nullptr) {
        return false;
    }
    OutputFile file(fs::path(folder) / "block.bin");
    // Ends the process without running destructors, so OutputFile cannot clean up and only the
    // closing of its handles by the system can remove the temporary file.
    TerminateProcess(GetCurrentProcess(), kChildKilled);
    return true;
}();

TEST_F(OutputFileOnVista, AProcessKilledWhileWritingLeavesNoTemporaryFile) {
    const auto target = Old(Folder() / "block.bin");
    wchar_t program[MAX_PATH];
    ASSERT_NE(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
    ASSERT_TRUE(SetEnvironmentVariableA(kChildFolder, Folder().string().c_str()));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // Should the child not see the variable, this argument makes it list the tests and exit. It
    // then fails the status check instead of running this case again and starting further
    // children.
    std::wstring commandLine = L"child --gtest_list_tests";
    // The program comes from the first argument, so the word "child" in the command line only
    // fills argv[0].
    const BOOL started = CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0,
                                        nullptr, nullptr, &startup, &process);
    // The child has its own copy by now. Cleared before the assertion, so that the variable does
    // not stay set when the start failed.
    SetEnvironmentVariableA(kChildFolder, nullptr);
    ASSERT_TRUE(started);
    // The folder is looked at only after the child has ended, since its temporary file exists
    // until its handles are closed.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(status, kChildKilled);
    KeptOld(target);
    EXPECT_EQ(FolderNames(Folder()), std::vector<std::string>{"block.bin"}) << "no temporary file";
}

} // namespace
} // namespace zembrit::platform
