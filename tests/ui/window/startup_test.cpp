// The window as it starts: caption, page in front, edit box defaults, hidden
// grids, status bar, the block and the cursor linking.
#include "app/exit_status.h"
#include "app/privileges.h"
#include "platform/exception.h"
#include "platform/ports/trace_port.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/window/window_fixture.h"
#include "ui/startup.h"

#include <QStatusBar>

#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef ZEMBRIT_WINDOW_PROGRAM
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <thread>
#endif

namespace zembrit::test {
namespace {

using StartupTest = WindowTest;

TEST_F(StartupTest, ShowsTheDefaultsOfTheForm) {
    EXPECT_EQ(form->windowTitle(), "Win Zembrit");
    EXPECT_EQ(form->objectName(), "Form1");
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheetPrint);

    const std::vector<std::pair<QLineEdit*, QString>> edits = {
        {form->EditPrintX, "5"},
        {form->EditPrintY, "5"},
        {form->EditPrintString, "HELLO WORLD..."},
        {form->EditFill, "32"},
        {form->EditReadAddress, "0"},
        {form->EditReadLength, "1024"}};
    for (const auto& [edit, text] : edits) {
        SCOPED_TRACE(edit->objectName().toStdString());
        EXPECT_EQ(edit->text(), text);
    }

    EXPECT_TRUE(form->StringGridHex->isHidden());
    EXPECT_TRUE(form->StringGridASC->isHidden());
    EXPECT_EQ(form->MemoAsc->toPlainText(), "");
    EXPECT_EQ(form->MemoAsc->document()->blockCount(), 1);
    EXPECT_EQ(form->StatusBar->currentMessage(), "V1.0");
}

TEST_F(StartupTest, StatusBarKeepsItsTextWhenShown) {
    form->show();
    form->PageControl1->setCurrentWidget(form->TabSheetNT);
    EXPECT_EQ(form->StatusBar->currentMessage(), "V1.0");
    EXPECT_TRUE(form->StatusBar->isVisible());
}

TEST_F(StartupTest, FormCreateMakesAnEmptySwappingBlockAndLinksTheCursors) {
    ASSERT_NE(form->MemBlock, nullptr);
    EXPECT_TRUE(form->MemBlock->SwapBytes);
    EXPECT_EQ(form->MemBlock->Address, 0);
    EXPECT_EQ(form->MemBlock->Length, 0);
    EXPECT_EQ(form->MemBlock->Columns, 0);
    EXPECT_TRUE(form->SyncEnabled);
}

TEST_F(StartupTest, WindowSitsAtItsPlaceWithItsClientSize) {
    EXPECT_EQ(form->pos(), QPoint(193, 114));
    EXPECT_EQ(form->size(), QSize(626, 325));
}

// The shared caption (window/form_texts.h) in Qt's string.
TEST(WindowCaptionTest, SaysWhenTheRemoteUnitIsEmulated) {
    EXPECT_EQ(ui::WindowCaption(app::PortKind::Direct), "Win Zembrit");
    EXPECT_EQ(ui::WindowCaption(app::PortKind::Emulated), "Win Zembrit (emulated remote unit)");
}

// A command line the window refuses ends it before the toolkit starts, with
// the tool's status for a bad command line.
TEST(WindowCommandLineTest, EndsWithTheToolsStatuses) {
    const std::vector<std::pair<std::vector<std::string>, int>> cases = {
        {{"--port"}, kExitUsage},
        {{"--base"}, kExitUsage},
        {{"--port", "emulated", "--port", "direct"}, kExitUsage},
        {{"--base", "1", "--base", "2"}, kExitUsage},
        {{"--port", "lpt1"}, kExitUsage},
        {{"--base", "0xFFFE"}, kExitUsage},
        {{"--trace", ""}, kExitUsage},
        {{"--trace="}, kExitUsage},
        {{"--port="}, kExitUsage},
        {{"--port", "bridge"}, kExitUsage},
        {{"--port", "emulated", "--device", "/dev/ttyUSB0"}, kExitUsage},
        {{"--help"}, kExitSuccess},
    };
    for (const auto& [args, status] : cases) {
        std::vector<std::string> line{"zembrit"};
        line.insert(line.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& arg : line) {
            argv.push_back(arg.data());
        }
        SCOPED_TRACE(line.back());
        EXPECT_EQ(ui::RunWindow(static_cast<int>(argv.size()), argv.data()), status);
    }
}

// An exception that leaves the start-up ends the program with its status and
// a line on standard error: the system's own with theirs, anything else as an
// internal error.
TEST(WindowStartupPolicy, AnExceptionEndsTheStartUpWithItsStatusAndMessage) {
    struct Case {
        const char* name;
        std::function<int()> start;
        int status;
        std::string logged;
    };
    const Case cases[] = {
        {"standard", []() -> int { throw std::runtime_error("display gone"); }, kExitInternalError,
         "zembrit: internal error: display gone\n"},
        {"bad_alloc", []() -> int { throw std::bad_alloc(); }, kExitInternalError,
         "zembrit: internal error: std::bad_alloc\n"},
        {"unknown", []() -> int { throw 7; }, kExitInternalError,
         "zembrit: internal error: an exception of unknown type\n"},
        {"port", []() -> int { throw EPortAccess("No permission"); }, kExitPortAccess,
         "zembrit: No permission\n"},
        {"privileges", []() -> int { throw app::EPrivilegeDrop("Still privileged"); },
         kExitPrivileges, "zembrit: Still privileged\n"},
        {"trace", []() -> int { throw platform::ETraceFile("Cannot open t.trace"); },
         kExitOutputFile, "zembrit: Cannot open t.trace\n"},
        {"system", []() -> int { throw Exception("Error waiting for port response"); },
         kExitExchangeFailed, "zembrit: Error waiting for port response\n"},
        {"none", [] { return 0; }, kExitSuccess, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStderr();
        const int status = ui::RunStartup(c.start);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.logged);
        EXPECT_EQ(status, c.status);
    }
}

// The window's own start-up goes through that policy: a trace that cannot
// be opened ends it with the status for an output file.
TEST(WindowStartupPolicy, ATraceThatCannotBeOpenedEndsTheWindow) {
    std::vector<std::string> line = {"zembrit", "--port", "emulated", "--trace",
                                     "/nonexistent-zembrit-dir/window.trace"};
    std::vector<char*> argv;
    for (auto& word : line) {
        argv.push_back(word.data());
    }
    ::testing::internal::CaptureStderr();
    const int status = ui::RunWindow(static_cast<int>(argv.size()), argv.data());
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, kExitOutputFile);
    EXPECT_EQ(logged.rfind("zembrit: ", 0), 0U) << logged;
}

// A bridge's device is opened, and asked whether it is a bridge, at
// start-up: one that cannot be opened, or is no serial line, ends the window
// with the port-access status and a message that names it.
TEST(WindowStartupPolicy, ADeviceThatIsNoBridgeEndsTheWindow) {
    for (const std::string device : {"/nonexistent-zembrit-dir/ttyUSB0", "/dev/null"}) {
        SCOPED_TRACE(device);
        std::vector<std::string> line = {"zembrit", "--port", "bridge", "--device", device};
        std::vector<char*> argv;
        for (auto& word : line) {
            argv.push_back(word.data());
        }
        ::testing::internal::CaptureStderr();
        const int status = ui::RunWindow(static_cast<int>(argv.size()), argv.data());
        const std::string logged = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, kExitPortAccess);
        EXPECT_EQ(logged.rfind("zembrit: Cannot open the serial line " + device + ": ", 0), 0U)
            << logged;
    }
}

// A trace path that ends in "/" names no file: refused as the tool refuses
// it, and nothing is created.
TEST(WindowStartupPolicy, ATracePathWithATrailingSlashEndsTheWindow) {
    const TempFolder folder;
    const std::string path = (folder / "x").string() + "/";
    std::vector<std::string> line = {"zembrit", "--port", "emulated", "--trace", path};
    std::vector<char*> argv;
    for (auto& word : line) {
        argv.push_back(word.data());
    }
    ::testing::internal::CaptureStderr();
    const int status = ui::RunWindow(static_cast<int>(argv.size()), argv.data());
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, kExitOutputFile);
    EXPECT_EQ(logged, "zembrit: Cannot write the trace " + path + ": no file name\n");
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

#ifdef ZEMBRIT_WINDOW_PROGRAM
// The built window started with its standard descriptors closed, as a
// launcher may start it: they are taken up (by /dev/null) before anything
// is opened, so the trace is none of them and gets nothing meant for standard
// output or error. A signal still ends the window by that signal.
TEST(WindowStartup, KeepsTheStandardDescriptorsForThemselves) {
    namespace fs = std::filesystem;
    const TempFolder folder;
    const auto trace = folder / "window.trace";
    std::vector<std::string> line = {ZEMBRIT_WINDOW_PROGRAM, "--port",    "emulated", "--trace",
                                     trace.string(),         "-platform", "offscreen"};
    std::vector<char*> argv;
    for (auto& word : line) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(0);
        ::close(1);
        ::close(2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // The descriptors of the window, by number, once the trace is open.
    std::map<int, std::string> fds;
    const auto descriptors = [&] {
        fds.clear();
        std::error_code error;
        for (const auto& entry :
             fs::directory_iterator("/proc/" + std::to_string(child) + "/fd", error)) {
            std::error_code linkError;
            const auto target = fs::read_symlink(entry.path(), linkError).string();
            if (!linkError) {
                fds[std::stoi(entry.path().filename().string())] = target;
            }
        }
        for (const auto& [fd, target] : fds) {
            if (target == trace.string()) {
                return true;
            }
        }
        return false;
    };
    bool opened = false;
    for (int i = 0; i < 100000 && !opened; ++i) {
        opened = descriptors();
        siginfo_t info{};
        if (!opened &&
            ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == child) {
            break; // ended already
        }
        std::this_thread::yield();
    }
    ::kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(opened) << "the trace was never open; status " << status;
    for (int fd = 0; fd <= 2; ++fd) {
        EXPECT_EQ(fds[fd], "/dev/null") << "descriptor " << fd;
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
}
#endif

} // namespace
} // namespace zembrit::test
