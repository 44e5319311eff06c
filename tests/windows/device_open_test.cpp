// The real CreateFileA behind EnableNTPortAccess: the system's device opener.
#include "platform/device.h"
#include "remote/remote64.h"
#include "tests/support/scripted_port.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace zembrit {
namespace {

TEST(SystemOpenerTest, EnableNTWithoutTheDriverReturnsQuietlyAndTouchesNoPort) {
    test::ScriptedPortFixture fixture; // a machine with the system's opener
    auto remote = TRemote64::Create();
    for (int call = 1; call <= 2; ++call) {
        SCOPED_TRACE(call);
        SetLastError(ERROR_SUCCESS);
        EXPECT_NO_THROW(remote->EnableNTPortAccess());
        // The open was really attempted, and found no such device.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    }
    EXPECT_TRUE(fixture.port().Log().empty());
}

TEST(SystemOpenerTest, KeepsTheOpenedHandleUntilTheProcessEnds) {
    char folder[MAX_PATH];
    char path[MAX_PATH];
    ASSERT_NE(GetTempPathA(MAX_PATH, folder), 0u);
    ASSERT_NE(GetTempFileNameA(folder, "zem", 0, path), 0u);

    // Exclusive (share mode 0), as for the driver's device; the file goes
    // away once the kept handle is closed at the end of the process.
    platform::SystemOpenDevice({path, platform::kGenericRead, 0, platform::kOpenExisting,
                                platform::kFileAttributeNormal | FILE_FLAG_DELETE_ON_CLOSE});

    // A second exclusive open fails only while the first handle is open.
    HANDLE again =
        CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD error = GetLastError();
    if (again != INVALID_HANDLE_VALUE) {
        CloseHandle(again);
    }
    EXPECT_EQ(again, INVALID_HANDLE_VALUE);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
}

} // namespace
} // namespace zembrit
