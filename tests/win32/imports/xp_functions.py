"""The functions of Windows XP SP3's system DLLs that Zembrit's programs may import.

Each function is listed because Microsoft's documentation gives Windows XP
(or an older system: Windows 2000, NT 4.0, 95) as its minimum supported
client; the C run-time functions are exports of XP's own msvcrt.dll. A
function that the programs come to import and that is missing here fails
tests/win32/imports: look up its minimum version, then add it here if XP has
it, or find another way (a flag, another function, a stand-in as in
cmake/windows-xp/) if it has not. Windows Vista's additions such as
GetTickCount64, the SRW locks and condition variables, InitOnceExecuteOnce or
GetFileInformationByHandleEx must never appear here.
"""

XP_FUNCTIONS = {
    "advapi32.dll": {
        "RegCloseKey", "RegQueryValueExW",
        "RegOpenKeyExW",
    },
    "cfgmgr32.dll": {
        "CM_Free_Log_Conf_Handle", "CM_Free_Res_Des_Handle", "CM_Get_First_Log_Conf",
        "CM_Get_Next_Res_Des", "CM_Get_Res_Des_Data", "CM_Get_Res_Des_Data_Size",
    },
    "comctl32.dll": {
        "InitCommonControlsEx",
    },
    "comdlg32.dll": {
        "GetSaveFileNameW",
    },
    "gdi32.dll": {
        "CreateFontA", "DeleteObject", "ExtTextOutW", "GetStockObject", "GetTextMetricsW",
        "SelectObject", "SetBkColor", "SetTextColor",
        "GetTextExtentPoint32A",
    },
    "kernel32.dll": {
        "AddVectoredExceptionHandler", "CloseHandle", "CreateEventA", "CreateFileA", "CreateFileW",
        "CreateHardLinkW", "CreateSemaphoreA", "DeleteCriticalSection", "DeleteFileW",
        "DuplicateHandle", "EnterCriticalSection", "FileTimeToSystemTime", "FindFirstVolumeW",
        "FindNextVolumeW", "FindVolumeClose", "FormatMessageA", "FreeLibrary", "GetCurrentProcess",
        "GetCurrentProcessId", "GetCurrentThread", "GetCurrentThreadId", "GetDiskFreeSpaceExW",
        "GetFileAttributesW", "GetFileInformationByHandle", "GetFileSizeEx", "GetFileType",
        "GetFullPathNameW", "GetHandleInformation", "GetLastError", "GetModuleHandleA",
        "GetModuleHandleW", "GetProcAddress", "GetProcessAffinityMask", "GetProcessTimes",
        "GetStartupInfoA", "GetSystemTimeAdjustment", "GetSystemTimeAsFileTime", "GetTempPathW",
        "GetThreadContext", "GetThreadPriority", "GetThreadTimes", "GetTickCount",
        "GetVolumeInformationW", "InitializeCriticalSection", "IsDBCSLeadByteEx",
        "IsDebuggerPresent", "LeaveCriticalSection", "LoadLibraryA", "LoadLibraryW", "LocalFree",
        "MoveFileExW", "MultiByteToWideChar", "OpenProcess", "OutputDebugStringA",
        "QueryPerformanceCounter", "QueryPerformanceFrequency", "RaiseException",
        "ReleaseSemaphore", "RemoveDirectoryW", "RemoveVectoredExceptionHandler", "ResetEvent",
        "ResumeThread", "SetEndOfFile", "SetEvent", "SetFilePointer", "SetLastError",
        "SetProcessAffinityMask", "SetSystemTime", "SetThreadContext", "SetThreadPriority",
        "SetUnhandledExceptionFilter", "Sleep", "SuspendThread", "TlsAlloc", "TlsGetValue",
        "TlsSetValue", "TryEnterCriticalSection", "VirtualProtect", "VirtualQuery",
        "WaitForMultipleObjects", "WaitForSingleObject", "WideCharToMultiByte",
        "FlushFileBuffers", "FormatMessageW", "ReplaceFileW", "SetFileAttributesW", "WriteFile",
        "GlobalAlloc", "GlobalFree", "GlobalLock", "GlobalUnlock",
        "GetModuleFileNameW", "GetSystemDirectoryW", "LoadLibraryExW", "SetErrorMode",
        "IsWow64Process",
        "CompareStringW", "FindClose", "FindFirstFileW", "FindNextFileW",
    },
    "msvcrt.dll": {
        "__getmainargs", "__initenv", "__mb_cur_max", "__p__acmdln", "__p__commode", "__p__fmode",
        "__set_app_type", "__setusermatherr", "_amsg_exit", "_beginthreadex", "_cexit", "_close",
        "_endthreadex", "_errno", "_fdopen", "_filelengthi64", "_fileno", "_findclose", "_fstat64",
        "_get_osfhandle", "_initterm", "_iob", "_lseeki64", "_onexit", "_read", "_setjmp3",
        "_strdup", "_telli64", "_ultoa", "_wchdir", "_wchmod", "_wfindfirst", "_wfindnext",
        "_wfopen", "_wfullpath", "_wgetcwd", "_wmkdir", "_wopen", "_write", "_wstat64", "_wutime",
        "abort", "atoi", "calloc", "exit", "fclose", "ferror", "fflush", "fgetpos", "fopen",
        "fprintf", "fputc", "fputs", "fread", "free", "fsetpos", "fwrite", "getc", "getenv",
        "getwc", "islower", "isspace", "isupper", "iswctype", "localeconv", "localtime", "longjmp",
        "malloc", "memchr", "memcmp", "memcpy", "memmove", "memset", "printf", "putc", "putwc",
        "raise", "realloc", "setlocale", "setvbuf", "signal", "strchr", "strcmp", "strcoll",
        "strerror", "strftime", "strlen", "strncmp", "strtoul", "strxfrm", "tolower", "toupper",
        "towlower", "towupper", "ungetc", "ungetwc", "vfprintf", "wcscat", "wcscmp", "wcscoll",
        "wcscpy", "wcsftime", "wcslen", "wcsxfrm",
        "_open_osfhandle", "iswalpha",
        "_fstat", "_setmode",
    },
    "setupapi.dll": {
        "SetupDiDestroyDeviceInfoList", "SetupDiEnumDeviceInfo", "SetupDiGetClassDevsW",
        "SetupDiOpenDevRegKey",
    },
    "user32.dll": {
        "AdjustWindowRectEx", "BeginPaint", "CallWindowProcA", "CallWindowProcW",
        "CreateWindowExA", "CreateWindowExW", "DefWindowProcA", "DefWindowProcW", "DestroyWindow",
        "DispatchMessageA", "DrawEdge", "DrawFocusRect", "EndPaint", "FillRect", "FrameRect",
        "GetAncestor", "GetClassInfoA", "GetClassNameW", "GetClientRect", "GetFocus",
        "GetKeyState", "GetMessageA", "GetNextDlgTabItem", "GetParent", "GetPropA",
        "GetScrollInfo", "GetSysColor", "GetSysColorBrush", "GetWindowLongA", "GetWindowLongW",
        "GetWindowTextA", "GetWindowTextLengthA", "GetWindowTextLengthW", "GetWindowTextW",
        "IntersectRect", "InvalidateRect", "IsChild", "IsDialogMessageA", "IsWindow",
        "IsWindowEnabled", "IsWindowVisible", "LoadCursorA", "LoadCursorW", "LoadIconA",
        "MessageBoxW", "MoveWindow", "OffsetRect", "PeekMessageA", "PostQuitMessage",
        "RegisterClassA", "RegisterClassExW", "RemovePropA", "SendMessageA", "SendMessageW",
        "SetCursor", "SetFocus", "SetPropA", "SetScrollInfo", "SetScrollPos", "SetWindowLongA",
        "SetWindowLongW", "SetWindowTextA", "SetWindowTextW", "ShowScrollBar", "ShowWindow",
        "SystemParametersInfoW", "TranslateMessage", "UpdateWindow",
        "GetDC", "GetDlgCtrlID", "ReleaseDC", "SetWindowPos",
        "AppendMenuW", "CheckRadioButton", "ClientToScreen", "CloseClipboard", "CreatePopupMenu",
        "DestroyMenu", "DialogBoxIndirectParamW", "EmptyClipboard", "EndDialog", "GetDlgItem",
        "IsDlgButtonChecked", "OpenClipboard", "PostMessageA", "RegisterWindowMessageA",
        "SendDlgItemMessageW", "SetClipboardData", "SetDlgItemTextW", "TrackPopupMenu",
    },
}
