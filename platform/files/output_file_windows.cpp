// The Windows half of the output file writer. The file handle lives in fd_ as
// a C run-time descriptor (_open_osfhandle), which owns it; temporary_ is the
// temporary file's name in the folder of resolved_.
//
// The functions that Windows XP lacks are called where the system has them
// (platform/windows/windows_file_api.h); on XP there are no symbolic links to follow, the new
// file's attributes are set by its name, and the temporary file is not
// marked for removal on close: it is removed by name when the writer is
// dropped or fails, and a process killed while writing leaves it.
#include "platform/files/output_file.h"
#include "platform/files/output_reasons.h"
#include "platform/windows/windows_file_api.h"
#include "platform/windows/windows_text.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cwctype>
#include <random>
#include <utility>
#include <vector>

namespace zembrit::platform {

using namespace output_reasons;

namespace {

// --- reasons --------------------------------------------------------------------

// The errors that mean what a POSIX error means give the same words.
int SameAsPosix(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    default:
        return 0;
    }
}

// The system's words for `error`, without the closing full stop.
std::string SystemText(DWORD error) {
    if (const int same = SameAsPosix(error)) {
        return std::strerror(same);
    }
    return SystemMessage(error);
}

[[noreturn]] void RefuseSystem(const std::filesystem::path& target, DWORD error) {
    Refuse(target, SystemText(error));
}

// --- what the target is -----------------------------------------------------------

struct Target {
    std::filesystem::path resolved; // a symbolic link followed
    bool exists = false;
    bool special = false;
};

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    const auto parent = path.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

std::wstring FullPath(const std::wstring& given) {
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size =
            GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (size == 0) {
            return given;
        }
        if (size < full.size()) {
            full.resize(size);
            return full;
        }
        full.resize(size);
    }
}

// A name in the device namespace: \\.\NUL, \\.\pipe\NAME, \\.\COM1, and the
// reserved names NUL, CON, COM1... that the system turns into those. A drive
// path written as \\.\C:\... names a file.
bool IsDevice(const std::wstring& full) {
    if (full.size() < 5 || full.compare(0, 4, L"\\\\.\\") != 0) {
        return false;
    }
    const bool drivePath = full.size() >= 7 && std::iswalpha(full[4]) && full[5] == L':' &&
                           (full[6] == L'\\' || full[6] == L'/');
    return !drivePath;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (Valid()) {
            CloseHandle(handle_);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

// The path of the file an open handle names, for a link's destination. The
// path as given on a system without symbolic links (XP).
std::filesystem::path FinalPath(const std::filesystem::path& given, HANDLE handle) {
    const auto finalPath = windows_file_api::Optional().getFinalPathNameByHandle;
    if (finalPath == nullptr) {
        return given;
    }
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = finalPath(handle, path.data(), static_cast<DWORD>(path.size()), 0);
        if (size == 0) {
            RefuseSystem(given, GetLastError());
        }
        if (size < path.size()) {
            path.resize(size);
            return path;
        }
        path.resize(size);
    }
}

// Refuses an existing file that the replacement would fail on: a read-only
// one (whatever the rights say: Wine lets an administrator open it for
// writing), one whose rights deny this process writing or removing it, or
// one another program holds open without letting others remove it. Opening
// it changes nothing in it.
void RequireReplaceable(const std::filesystem::path& given, const std::filesystem::path& file) {
    const std::wstring name = file.wstring();
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        RefuseErrno(given, EACCES);
    }
    const Handle writable(CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, kShareAll, nullptr,
                                      OPEN_EXISTING, 0, nullptr));
    if (!writable.Valid()) {
        RefuseSystem(given, GetLastError());
    }
}

// Refuses a file beside which the folder holds another name that differs
// from its own only in case. A folder can tell such names apart under Wine
// on a Linux file system, or when made case-sensitive on Windows 10; there
// ReplaceFileW removes the old file and then fails to give the new one its
// name.
void RefuseCaseTwin(const std::filesystem::path& given, const std::filesystem::path& file) {
    const std::wstring own = file.filename().wstring();
    // The folder's names are searched whole: a search for the name itself
    // finds one of them only.
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((FolderOf(file) / L"*").wstring().c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    std::vector<std::wstring> alike;
    do {
        if (CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, own.c_str(), -1, found.cFileName,
                           -1) == CSTR_EQUAL) {
            alike.emplace_back(found.cFileName);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    if (alike.size() > 1) {
        const auto twin = std::find_if(alike.begin(), alike.end(),
                                       [&own](const std::wstring& name) { return name != own; });
        Refuse(given, Utf8(*twin) + " beside it differs from it only in case");
    }
}

Target Examine(const std::filesystem::path& given) {
    RequireFileName(given);
    Target target;
    const std::wstring name = given.wstring();
    const std::wstring full = FullPath(name);
    // ReplaceFileW needs the folder: under Wine it refuses a bare file name.
    target.resolved = full;
    if (IsDevice(full)) {
        // Written in place through the name given, and opened only by the
        // writer: opening a pipe takes one of its server's instances.
        target.exists = true;
        target.special = true;
        return target;
    }

    // No access asked: this only looks (and follows a symbolic link).
    const Handle file(CreateFileW(name.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    const DWORD openError = file.Valid() ? ERROR_SUCCESS : GetLastError();
    // The name's own attributes: those of a link, not of what it leads to.
    const DWORD ownAttributes = GetFileAttributesW(name.c_str());
    if (file.Valid()) {
        BY_HANDLE_FILE_INFORMATION info{};
        if (!GetFileInformationByHandle(file.Get(), &info)) {
            RefuseSystem(given, GetLastError());
        }
        if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            RefuseErrno(given, EISDIR);
        }
        target.exists = true;
        if (ownAttributes != INVALID_FILE_ATTRIBUTES &&
            (ownAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            target.resolved = FinalPath(given, file.Get());
        }
    } else if (openError != ERROR_FILE_NOT_FOUND) {
        RefuseSystem(given, openError);
    } else if (ownAttributes != INVALID_FILE_ATTRIBUTES) {
        Refuse(given, "a symbolic link to a file that does not exist");
    }

    const auto folder = FolderOf(target.resolved);
    const DWORD folderAttributes = GetFileAttributesW(folder.wstring().c_str());
    if (folderAttributes == INVALID_FILE_ATTRIBUTES) {
        RefuseSystem(given, GetLastError());
    }
    if (!(folderAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        RefuseErrno(given, ENOTDIR);
    }
    if (target.exists) {
        RefuseCaseTwin(given, target.resolved);
        RequireReplaceable(given, target.resolved);
    }
    return target;
}

// --- the temporary file --------------------------------------------------------

std::string TemporaryName() {
    thread_local std::mt19937 random{std::random_device{}() ^ GetCurrentProcessId() ^
                                     GetTickCount()};
    char name[32];
    std::snprintf(name, sizeof name, ".z%08x.tmp", static_cast<unsigned>(random()));
    return name;
}

// Marks the file to be removed when its last handle closes, also when the
// process is killed; or takes the mark away. False on a system that has no
// such mark (XP).
bool RemoveOnClose(HANDLE handle, bool remove) {
    const auto setInformation = windows_file_api::Optional().setFileInformationByHandle;
    if (setInformation == nullptr) {
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return false;
    }
    windows_file_api::DispositionInfo disposition{};
    disposition.deleteFile = remove ? TRUE : FALSE;
    return setInformation(handle, windows_file_api::kDispositionInfo, &disposition,
                          sizeof disposition) != 0;
}

// Takes the mark of RemoveOnClose away; true also where the file system
// never took it.
bool KeepOnClose(HANDLE handle) {
    const auto& api = windows_file_api::Optional();
    if (RemoveOnClose(handle, false)) {
        return true;
    }
    const DWORD error = GetLastError();
    windows_file_api::StandardInfo standard{};
    if (api.getFileInformationByHandleEx != nullptr &&
        api.getFileInformationByHandleEx(handle, windows_file_api::kStandardInfo, &standard,
                                         sizeof standard) &&
        !standard.deletePending) {
        return true;
    }
    SetLastError(error);
    return false;
}

bool WriteAll(HANDLE handle, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 30));
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data() + done, chunk, &written, nullptr)) {
            return false;
        }
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        done += written;
    }
    return true;
}

// The attributes the new file takes: an existing file's own (hidden, system,
// archive, not indexed), a new file those of any new file.
DWORD NewAttributes(const std::filesystem::path& replaced, bool exists) {
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD old =
        exists ? GetFileAttributesW(replaced.wstring().c_str()) : INVALID_FILE_ATTRIBUTES;
    if (old == INVALID_FILE_ATTRIBUTES || !(old & kKept)) {
        return FILE_ATTRIBUTE_ARCHIVE;
    }
    return old & kKept;
}

HANDLE HandleOf(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

} // namespace

void CheckOutputTarget(const std::filesystem::path& target) {
    Examine(target);
}

OutputFile::OutputFile(std::filesystem::path target, TemporaryFile) : target_(std::move(target)) {
    const Target examined = Examine(target_);
    resolved_ = examined.resolved;
    exists_ = examined.exists;
    HANDLE handle = INVALID_HANDLE_VALUE;
    if (examined.special) {
        kind_ = OutputKind::InPlace;
        handle =
            CreateFileW(target_.wstring().c_str(), GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            RefuseSystem(target_, GetLastError());
        }
    } else {
        const auto folder = FolderOf(resolved_);
        for (int attempt = 0; handle == INVALID_HANDLE_VALUE && attempt < 100; ++attempt) {
            const std::string name = TemporaryName();
            handle = CreateFileW(
                (folder / name).wstring().c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED, nullptr);
            if (handle != INVALID_HANDLE_VALUE) {
                temporary_ = name;
                // Where the file system allows it; otherwise Close removes it.
                RemoveOnClose(handle, true);
            } else if (const DWORD error = GetLastError();
                       error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
                RefuseSystem(target_, error);
            }
        }
        if (handle == INVALID_HANDLE_VALUE) {
            Fail("no free temporary file name");
        }
    }
    fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd_ < 0) {
        const int error = errno;
        CloseHandle(handle);
        Close();
        FailErrno(error);
    }
}

void OutputFile::Close() noexcept {
    if (fd_ >= 0) {
        _close(fd_); // a temporary file marked for removal goes with it
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        if (!committed_) {
            DeleteFileW((FolderOf(resolved_) / temporary_).wstring().c_str());
        }
        temporary_.clear();
    }
}

void OutputFile::Commit(std::span<const std::uint8_t> bytes) {
    RequireUnwritten();
    const HANDLE handle = HandleOf(fd_);
    if (!WriteAll(handle, bytes)) {
        RefuseSystem(target_, GetLastError());
    }
    if (kind_ == OutputKind::InPlace) {
        committed_ = true;
        if (_close(std::exchange(fd_, -1)) != 0) {
            FailErrno(errno);
        }
        return;
    }
    if (!FlushFileBuffers(handle)) {
        RefuseSystem(target_, GetLastError());
    }
    // The attributes are set through the handle where the system can, else
    // (XP) by the file's name once it is closed.
    const auto setInformation = windows_file_api::Optional().setFileInformationByHandle;
    const DWORD attributes = NewAttributes(resolved_, exists_);
    if (setInformation != nullptr) {
        windows_file_api::BasicInfo basic{}; // times of zero stay as they are
        basic.fileAttributes = attributes;
        if (!setInformation(handle, windows_file_api::kBasicInfo, &basic, sizeof basic) ||
            !KeepOnClose(handle)) {
            RefuseSystem(target_, GetLastError());
        }
    }
    _close(std::exchange(fd_, -1));

    // From here a failure leaves the temporary file, which Close removes.
    const std::wstring temporary = (FolderOf(resolved_) / temporary_).wstring();
    if (setInformation == nullptr && !SetFileAttributesW(temporary.c_str(), attributes)) {
        const DWORD error = GetLastError();
        Close();
        RefuseSystem(target_, error);
    }
    const std::wstring replaced = resolved_.wstring();
    // An old file that has gone meanwhile is not brought back; the new file
    // is put in its place all the same.
    const bool replacing =
        exists_ && GetFileAttributesW(replaced.c_str()) != INVALID_FILE_ATTRIBUTES;
    bool moved = false;
    if (replacing) {
        // Checked again first: Wine's ReplaceFileW leaves a file of its own
        // behind when it cannot move the old file. ReplaceFileW keeps the
        // old file's security and creation time.
        try {
            RequireReplaceable(target_, resolved_);
        } catch (const EOutputFile&) {
            Close();
            throw;
        }
        moved = ReplaceFileW(replaced.c_str(), temporary.c_str(), nullptr,
                             REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
    } else {
        moved = MoveFileExW(temporary.c_str(), replaced.c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }
    if (!moved) {
        const DWORD error = GetLastError();
        if (replacing && (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT ||
                          error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)) {
            KeepReplacement(temporary, attributes, error);
            return;
        }
        Close();
        RefuseSystem(target_, error);
    }
    committed_ = true;
    temporary_.clear();
}

// ReplaceFileW has moved the old file away (removed it, or given it a name of
// its own) but could not give the new file the target's name: the new file
// is still the temporary one. It takes the name if the name is free (never
// over another file: under Wine the name would lead to a case twin); failing
// that, it is kept, no longer hidden, and the message names it.
void OutputFile::KeepReplacement(const std::wstring& temporary, unsigned long attributes,
                                 unsigned long error) {
    if (MoveFileExW(temporary.c_str(), resolved_.wstring().c_str(), MOVEFILE_WRITE_THROUGH)) {
        committed_ = true;
        temporary_.clear();
        return;
    }
    // Kept where a user sees it: not hidden, and under Wine no longer a name
    // that begins with a dot: FILE.z12345678.new beside FILE.
    std::filesystem::path kept = FolderOf(resolved_) / temporary_;
    const std::filesystem::path shown =
        resolved_.wstring() + std::filesystem::path(temporary_).stem().wstring() + L".new";
    if (MoveFileExW(temporary.c_str(), shown.wstring().c_str(), MOVEFILE_WRITE_THROUGH)) {
        kept = shown;
    }
    SetFileAttributesW(kept.wstring().c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_HIDDEN});
    committed_ = true; // Close leaves it
    temporary_.clear();
    Refuse(target_, SystemText(error) + "; the new bytes are kept in " + kept.string());
}

} // namespace zembrit::platform
