// The file functions of kernel32 that Windows Vista brought and Windows XP
// lacks, found once at run time so that one program runs on both: a pointer
// is null where the system has no such function, and the caller then takes
// the way XP offers. Windows only.
#pragma once

#include <windows.h>

namespace zembrit::platform::windows_file_api {

// The information classes of GetFileInformationByHandleEx and
// SetFileInformationByHandle used here (FILE_INFO_BY_HANDLE_CLASS), with
// their structures: the headers declare them only for Vista and later.
enum InfoClass : int {
    kBasicInfo = 0,       // BasicInfo
    kStandardInfo = 1,    // StandardInfo
    kDispositionInfo = 4, // DispositionInfo
};

struct BasicInfo { // FILE_BASIC_INFO; a time of zero is left as it is
    LARGE_INTEGER creationTime;
    LARGE_INTEGER lastAccessTime;
    LARGE_INTEGER lastWriteTime;
    LARGE_INTEGER changeTime;
    DWORD fileAttributes;
};

struct StandardInfo { // FILE_STANDARD_INFO
    LARGE_INTEGER allocationSize;
    LARGE_INTEGER endOfFile;
    DWORD numberOfLinks;
    BOOLEAN deletePending;
    BOOLEAN directory;
};

struct DispositionInfo { // FILE_DISPOSITION_INFO
    BOOLEAN deleteFile;
};

struct Functions {
    // GetFinalPathNameByHandleW
    DWORD(WINAPI* getFinalPathNameByHandle)
    (HANDLE file, LPWSTR path, DWORD size, DWORD flags) = nullptr;
    // SetFileInformationByHandle
    BOOL(WINAPI* setFileInformationByHandle)
    (HANDLE file, InfoClass what, LPVOID info, DWORD size) = nullptr;
    // GetFileInformationByHandleEx
    BOOL(WINAPI* getFileInformationByHandleEx)
    (HANDLE file, InfoClass what, LPVOID info, DWORD size) = nullptr;
};

// The functions this system has (looked up on the first call).
const Functions& Optional();

// For tests of the Windows XP way on a newer system: while `on`, Optional()
// answers as on XP, with every function missing.
void ActAsWindowsXp(bool on);

} // namespace zembrit::platform::windows_file_api
