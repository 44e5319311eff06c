/*
 * Lays out three folders under a test's root and runs a copy of a command-line program there, so
 * that a test can choose which folder holds a DLL. SetUp makes the folders and the copy, Place
 * adds a DLL, and Start launches the copy, waits for it and hands back its exit status with both
 * output streams read from files. SetUp has to come first, since Place and Start rely on the
 * folders and the copy.
 */
#include "tests/windows/inpout_tool.h"

#include "platform/backends/inpout_port.h"
#include "platform/windows/windows_text.h"
#include "tests/support/read_file.h"

namespace zembrit::test {

namespace fs = std::filesystem;

// Turns /b/tool.exe into Z:\b\tool.exe. Wine maps Z: to the Unix root by default, so the path
// given has to be absolute.
fs::path HostPath(const std::string& unixPath) {
    std::string path = "Z:";
    for (const char ch : unixPath) {
        path += ch == '/' ? '\\' : ch;
    }
    return path;
}

const std::wstring& InpOutDllName() {
    // The iterator pair widens each char by itself, which suits an ASCII name.
    static const std::wstring name(platform::kInpOutDll,
                                   platform::kInpOutDll +
                                       std::char_traits<char>::length(platform::kInpOutDll));
    return name;
}

void InpOutTool::SetUp() {
    for (const char* folder : {"program", "current", "onpath"}) {
        fs::create_directories(root_ / folder);
    }
    fs::copy_file(HostPath(ZEMBRIT_CLI_PROGRAM), Program() / "zembrit-cli.exe");
}

void InpOutTool::Place(const char* built, const fs::path& folder) {
    fs::copy_file(HostPath(built), folder / InpOutDllName(), fs::copy_options::overwrite_existing);
}

Outcome InpOutTool::Start(const std::wstring& arguments, const char* base) {
    const fs::path outPath = root_ / "out.txt", errPath = root_ / "err.txt";
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE out = CreateFileW(outPath.c_str(), GENERIC_WRITE, 0, &inherit, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE err = CreateFileW(errPath.c_str(), GENERIC_WRITE, 0, &inherit, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(out, INVALID_HANDLE_VALUE);
    EXPECT_NE(err, INVALID_HANDLE_VALUE);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = err;

    wchar_t oldPath[32768] = {};
    GetEnvironmentVariableW(L"PATH", oldPath, 32768);
    // The child gets a copy of this environment when it starts, so PATH is changed before and put
    // back right after.
    SetEnvironmentVariableW(L"PATH", (OnPath().wstring() + L";" + oldPath).c_str());
    SetEnvironmentVariableA("ZEMBRIT_INPOUT_STAND_IN_BASE", base);
    std::wstring commandLine =
        L"\"" + (Program() / "zembrit-cli.exe").wstring() + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, Current().c_str(), &startup, &process);
    SetEnvironmentVariableW(L"PATH", oldPath);
    // Both files were opened without sharing, so ReadFile can open them only once these handles
    // are closed.
    CloseHandle(out);
    CloseHandle(err);
    Outcome run;
    EXPECT_TRUE(started) << GetLastError();
    if (started) {
        EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
        GetExitCodeProcess(process.hProcess, &run.status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    return run;
}

std::string InpOutTool::ProgramFolderText() const {
    return platform::Utf8(Program().wstring());
}

} // namespace zembrit::test
