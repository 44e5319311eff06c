// zembrit-cli run as a user runs it, for the tests of InpOut's backend: the
// tool copied into a folder of its own (the program's folder), started in
// another (the current folder) with a third in front on the PATH, and
// stand-ins of InpOut's DLL (tests/windows/inpout) placed where a test wants
// them. Each test gets its own folders, removed at its end.
#pragma once

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

namespace zembrit::test {

// A path of the build (a Unix path under Wine) as Windows sees it.
std::filesystem::path HostPath(const std::string& unixPath);

// InpOut's DLL name for this architecture.
const std::wstring& InpOutDllName();

struct Outcome {
    DWORD status = 0;
    std::string out, err;
};

class InpOutTool : public ::testing::Test {
protected:
    void SetUp() override;

    std::filesystem::path Program() const { return root_ / "program"; }
    std::filesystem::path Current() const { return root_ / "current"; }
    std::filesystem::path OnPath() const { return root_ / "onpath"; }

    // Puts the DLL built at `built` into `folder` under InpOut's name.
    void Place(const char* built, const std::filesystem::path& folder);

    // Runs the copied program with `arguments` in the current folder, with
    // the folder on the PATH in front, and the unit at `base`.
    Outcome Start(const std::wstring& arguments, const char* base = "0x378");

    std::string ProgramFolderText() const;

    TempFolder folder_;
    const std::filesystem::path root_ = folder_.Path();
};

} // namespace zembrit::test
