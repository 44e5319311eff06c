/*
 * Looks up three kernel32 functions by name at run time and hands them out as a table of pointers.
 * The lookup runs on the first call of Optional(); later calls reuse its result. An atomic switch
 * decides, call by call, whether the caller gets that table or an empty one.
 */
#include "platform/windows/windows_file_api.h"

#include <atomic>
#include <cstddef>

namespace zembrit::platform::windows_file_api {

#if _WIN32_WINNT >= 0x0600
// Where the headers declare them, the structures here are theirs.
static_assert(kBasicInfo == int{FileBasicInfo} && kStandardInfo == int{FileStandardInfo} &&
              kDispositionInfo == int{FileDispositionInfo});
// The system fills these structures by layout, so equal size and equal offset of a late field
// catch a difference in packing or type at build time.
static_assert(sizeof(BasicInfo) == sizeof(FILE_BASIC_INFO) &&
              offsetof(BasicInfo, fileAttributes) == offsetof(FILE_BASIC_INFO, FileAttributes));
static_assert(sizeof(StandardInfo) == sizeof(FILE_STANDARD_INFO) &&
              offsetof(StandardInfo, deletePending) == offsetof(FILE_STANDARD_INFO, DeletePending));
static_assert(sizeof(DispositionInfo) == sizeof(FILE_DISPOSITION_INFO));
#endif

namespace {

std::atomic<bool> actAsWindowsXp{false};

template <typename Function> void Find(HMODULE module, const char* name, Function& function) {
    // Through a pointer to a function without parameters, which any function
    // pointer may be converted to and back.
    using Untyped = void (*)();
    // A missing module and a missing function both end as a null pointer, so callers have one case
    // to test.
    function = reinterpret_cast<Function>(
        reinterpret_cast<Untyped>(module ? GetProcAddress(module, name) : nullptr));
}

Functions Look() {
    Functions found;
    const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    Find(kernel32, "GetFinalPathNameByHandleW", found.getFinalPathNameByHandle);
    Find(kernel32, "SetFileInformationByHandle", found.setFileInformationByHandle);
    Find(kernel32, "GetFileInformationByHandleEx", found.getFileInformationByHandleEx);
    return found;
}

} // namespace

const Functions& Optional() {
    // Static locals are initialised once even if several threads make the first call together, and
    // the reference returned stays valid after the switch changes.
    static const Functions found = Look();
    static const Functions none;
    return actAsWindowsXp.load() ? none : found;
}

void ActAsWindowsXp(bool on) {
    actAsWindowsXp.store(on);
}

} // namespace zembrit::platform::windows_file_api
