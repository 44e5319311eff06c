// The program zembrit.exe itself: it opens its window on the emulated unit
// and ends with success when the window is closed; a refused option shows
// its message in a message box and ends with the tool's status for a bad
// command line, a trace that cannot be opened with the status for an output
// file; with --port inpout its commands go through InpOut's DLL (a stand-in).
#include "tests/win32/window/window_fixture.h"

#include "app/exit_status.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_folder.h"

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zembrit::test {
namespace {

// Long enough for Wine to start a program on a loaded machine; a program
// that never shows fails the test instead of hanging it.
constexpr DWORD kPatienceMs = 60000;
constexpr DWORD kStepMs = 100;

class Program {
public:
    explicit Program(const std::string& arguments,
                     const std::string& program = HostPath(ZEMBRIT_WIN32_PROGRAM)) {
        std::string commandLine = "\"" + program + "\" " + arguments;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        started_ = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                  nullptr, &startup, &process_) != 0;
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program() {
        if (started_) {
            if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
                TerminateProcess(process_.hProcess, 99);
            }
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
    }
    bool Started() const { return started_; }

    // The first top-level window of the program with that class, once it shows.
    HWND WaitForWindow(const char* windowClass) const {
        for (DWORD waited = 0; waited < kPatienceMs; waited += kStepMs) {
            struct Search {
                DWORD process;
                const char* windowClass;
                HWND found;
            } search{process_.dwProcessId, windowClass, nullptr};
            EnumWindows(
                [](HWND window, LPARAM data) -> BOOL {
                    auto* s = reinterpret_cast<Search*>(data);
                    DWORD owner = 0;
                    GetWindowThreadProcessId(window, &owner);
                    char name[64] = {};
                    GetClassNameA(window, name, sizeof name);
                    if (owner == s->process && std::string(name) == s->windowClass &&
                        IsWindowVisible(window)) {
                        s->found = window;
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&search));
            if (search.found != nullptr) {
                return search.found;
            }
            if (WaitForSingleObject(process_.hProcess, kStepMs) == WAIT_OBJECT_0) {
                return nullptr;
            }
        }
        return nullptr;
    }

    // The exit code once the program ends; -1 when it does not.
    long ExitCode() const {
        if (WaitForSingleObject(process_.hProcess, kPatienceMs) != WAIT_OBJECT_0) {
            return -1;
        }
        DWORD code = 0;
        GetExitCodeProcess(process_.hProcess, &code);
        return static_cast<long>(code);
    }

private:
    bool started_ = false;
    PROCESS_INFORMATION process_{};
};

std::string TextOf(HWND window) {
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

TEST(ProgramTest, OpensItsWindowOnTheEmulatedUnitAndClosesWithSuccess) {
    Program program("--port emulated");
    ASSERT_TRUE(program.Started());
    HWND window = program.WaitForWindow("ZembritForm");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TextOf(window), "Win Zembrit (emulated remote unit)");
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.ExitCode(), kExitSuccess);
}

TEST(ProgramTest, ARefusedOptionShowsItsMessageAndEndsWithTheUsageStatus) {
    Program program("--port nowhere");
    ASSERT_TRUE(program.Started());
    HWND box = program.WaitForWindow("#32770");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(TextOf(box), "Zembrit");
    // The message box's text is its static control of id 0xFFFF.
    const std::string message = TextOf(GetDlgItem(box, 0xFFFF));
    EXPECT_NE(message.find("nowhere"), std::string::npos) << message;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(program.ExitCode(), kExitUsage);
}

// A failure of the start-up after the command line (here a trace that cannot
// be opened) goes through the start-up's policy: its message, its status.
TEST(ProgramTest, ATraceThatCannotBeOpenedShowsItsMessageAndEndsWithItsStatus) {
    Program program("--port emulated --trace C:\\nonexistent-zembrit-dir\\window.trace");
    ASSERT_TRUE(program.Started());
    HWND box = program.WaitForWindow("#32770");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(TextOf(box), "Zembrit");
    const std::string message = TextOf(GetDlgItem(box, 0xFFFF));
    EXPECT_EQ(message.rfind("zembrit: ", 0), 0U) << message;
    EXPECT_NE(message.find("window.trace"), std::string::npos) << message;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(program.ExitCode(), kExitOutputFile);
}

// The child window of `parent`, at any depth, of class `windowClass` with the
// text `text`; null when there is none.
HWND FindChild(HWND parent, const char* windowClass, const char* text) {
    struct Search {
        const char* windowClass;
        const char* text;
        HWND found;
    } search{windowClass, text, nullptr};
    EnumChildWindows(
        parent,
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            char name[64] = {};
            GetClassNameA(window, name, sizeof name);
            if (std::string(name) == s->windowClass && TextOf(window) == s->text) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Clicks Read in the running program's window, as the button tells its
// window of a click (answered once the handler has run; a box that waits for
// the user makes it time out), then closes the window.
void ClickReadAndClose(Program& program) {
    HWND window = program.WaitForWindow("ZembritForm");
    ASSERT_NE(window, nullptr);
    HWND read = FindChild(window, "Button", "Read");
    ASSERT_NE(read, nullptr);
    DWORD_PTR answer = 0;
    ASSERT_NE(SendMessageTimeoutA(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(read), BN_CLICKED),
                                  reinterpret_cast<LPARAM>(read), SMTO_ABORTIFHUNG, kPatienceMs,
                                  &answer),
              0)
        << "the Read did not end";
    PostMessageA(window, WM_CLOSE, 0, 0);
}

// The window's --trace: a Read clicked in the running program (its default
// address 0 and length 1024), then the window closed; the trace file holds
// the whole exchange, once.
TEST(ProgramTest, ATraceHoldsTheExchangeOfAReadOnceTheWindowIsClosed) {
    const TempFolder folder;
    const std::string trace = (folder / "window.trace").string();
    long status = -1;
    {
        Program program("--port emulated --trace \"" + trace + "\"");
        ASSERT_TRUE(program.Started());
        ASSERT_NO_FATAL_FAILURE(ClickReadAndClose(program));
        status = program.ExitCode();
    }
    const std::string text = ReadFile(trace);
    EXPECT_EQ(status, kExitSuccess);
    const std::vector<std::string> steps = {"# synchronising\n", "# pause of 500 ms\n",
                                            "# acknowledgement\n", "# data byte 1 of 1024\n",
                                            "# data byte 1024 of 1024\n"};
    std::size_t from = 0;
    for (const auto& step : steps) {
        const auto at = text.find(step, from);
        EXPECT_NE(at, std::string::npos) << step << "in:\n" << text.substr(0, 2000);
        if (at != std::string::npos) {
            from = at + step.size();
        }
    }
    EXPECT_EQ(text.find("# synchronising\n", text.find("# synchronising\n") + 1), std::string::npos)
        << "one command, one exchange";
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "no line cut off";
}

// The window on a bridge (on a pty that
// scripts/test-windows.sh maps to the COM port ZEMBRIT_TEST_BRIDGE_WINDOW_COM
// names): a Read goes through the bridge's transfers, as its trace shows.
TEST(ProgramTest, WithABridgeAReadGoesThroughItsTransfers) {
    char com[32] = {};
    const DWORD n = GetEnvironmentVariableA("ZEMBRIT_TEST_BRIDGE_WINDOW_COM", com, sizeof com);
    if (n == 0 || n >= sizeof com) {
        GTEST_SKIP() << "no bridge on a COM port in this run (ZEMBRIT_TEST_BRIDGE_WINDOW_COM)";
    }
    const TempFolder folder;
    const std::string trace = (folder / "window.trace").string();
    {
        Program program("--port bridge --device " + std::string(com) + " --trace \"" + trace +
                        "\"");
        ASSERT_TRUE(program.Started());
        ASSERT_NO_FATAL_FAILURE(ClickReadAndClose(program));
        EXPECT_EQ(program.ExitCode(), kExitSuccess) << "no error box held the window";
    }
    const std::string text = ReadFile(trace);
    EXPECT_EQ(text.rfind("# synchronising\nT sync: ", 0), 0u) << text;
    EXPECT_NE(text.find("# data byte 1 of 1024\nT receive 1024: 1024 bytes, "), std::string::npos)
        << text;
}

// The window's Print button in a copy of the program beside the stand-in of
// InpOut's DLL: the exchange goes through the DLL, as the trace shows.
TEST(ProgramTest, WithInpOutItsCommandsGoThroughTheDll) {
    namespace fs = std::filesystem;
    const TempFolder folder;
    fs::copy_file(HostPath(ZEMBRIT_WIN32_PROGRAM), folder / "zembrit.exe");
    fs::copy_file(HostPath(ZEMBRIT_INPOUT_STAND_IN), folder / ZEMBRIT_INPOUT_DLL);
    const fs::path trace = folder / "window.trace";
    SetEnvironmentVariableA("ZEMBRIT_INPOUT_STAND_IN_BASE", "0x378");
    {
        Program program("--port inpout --trace \"" + trace.string() + "\"",
                        (folder / "zembrit.exe").string());
        ASSERT_TRUE(program.Started());
        HWND window = program.WaitForWindow("ZembritForm");
        ASSERT_NE(window, nullptr);
        HWND print = FindChild(window, "Button", "Print");
        ASSERT_NE(print, nullptr);
        // An error box would hold the click: give up on it after a while.
        DWORD_PTR ignored = 0;
        SendMessageTimeoutA(print, BM_CLICK, 0, 0, SMTO_NORMAL, kPatienceMs, &ignored);
        PostMessageA(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(program.ExitCode(), kExitSuccess) << "no error box held the window";
    }
    const std::string text = ReadFile(trace);
    EXPECT_EQ(text.rfind("# synchronising\nW 378 00\nW 37a 04\n", 0), 0u) << text;
    EXPECT_NE(text.find("# end of text"), std::string::npos) << text;
}

} // namespace
} // namespace zembrit::test
