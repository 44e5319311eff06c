#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace zembrit::test {
namespace {

unsigned long ProcessId() {
#if defined(_WIN32)
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(::getpid());
#endif
}

// A folder already gone is no fault of the test.
void RemoveAll(const std::filesystem::path& path) {
    std::error_code ignored;
#if defined(_WIN32)
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ignored)) {
        SetFileAttributesW(entry.path().wstring().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
#endif
    std::filesystem::remove_all(path, ignored);
}

} // namespace

TempFolder::TempFolder() {
    static std::atomic<unsigned> made{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "zembrit-" + std::to_string(ProcessId());
    if (info != nullptr) {
        name += std::string("-") + info->test_suite_name() + "-" + info->name();
    }
    name += "-" + std::to_string(++made);
    for (char& ch : name) {
        if (ch == '/' || ch == '\\') {
            ch = '_';
        }
    }
    path_ = std::filesystem::temp_directory_path() / name;
    RemoveAll(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    RemoveAll(path_);
}

} // namespace zembrit::test
