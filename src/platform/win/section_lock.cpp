// The per-section lock on Windows: LockFileEx's byte-range locks on the
// one handle of the lock file that the process keeps open.
#include "platform/section_lock.h"
#include "platform/section_lock_bytes.h"

#include <cerrno>

#include <windows.h>

namespace {

// How many times the file is opened again where another run is removing
// it (each time, about a second's wait at most for the presence hold).
constexpr int OPEN_ATTEMPTS = 20;

// The presence hold is refused only while a closing run holds the whole
// file; asked again every 10 ms for about 1 s. A file being removed
// refuses every open as long: it goes once the closing run's handle does.
constexpr int PRESENCE_ATTEMPTS = 100;
constexpr DWORD PAUSE_MS = 10;

// Every byte a section's lock can lie in, and the presence hold's.
constexpr std::uint64_t WHOLE_FILE = std::uint64_t{1} << 41;

HANDLE handle_of(const OutputsLock* lock) { return reinterpret_cast<HANDLE>(lock->handle); }

// The errno nearest to a system error, for the caller's message.
int errno_of(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return EACCES;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY: return EINVAL;
    case ERROR_LOCK_VIOLATION: return EAGAIN;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION: return ENOTSUP;
    default: return EIO;
    }
}

// `text` (UTF-8) in the system's wide form; empty where it is not UTF-8.
std::wstring wide_text(const std::string& text)
{
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
    return wide;
}

OVERLAPPED at_offset(std::uint64_t offset)
{
    OVERLAPPED place{};
    place.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    place.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return place;
}

// Locks `length` bytes at `offset`, without waiting; `flags` add
// LOCKFILE_EXCLUSIVE_LOCK for an exclusive lock.
// @return 0, or the system's error: ERROR_LOCK_VIOLATION where another
// lock is in the way.
DWORD lock_range(HANDLE file, DWORD flags, std::uint64_t offset, std::uint64_t length)
{
    OVERLAPPED place = at_offset(offset);
    if (LockFileEx(file, flags | LOCKFILE_FAIL_IMMEDIATELY, 0, static_cast<DWORD>(length & 0xFFFFFFFFu),
                   static_cast<DWORD>(length >> 32), &place)) {
        return 0;
    }
    return GetLastError();
}

void unlock_range(HANDLE file, std::uint64_t offset, std::uint64_t length)
{
    OVERLAPPED place = at_offset(offset);
    UnlockFileEx(file, 0, static_cast<DWORD>(length & 0xFFFFFFFFu), static_cast<DWORD>(length >> 32), &place);
}

// The handle a file is opened by to be locked and, by its last closer,
// removed.
HANDLE open_file(const std::wstring& path)
{
    return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// After an open refused (ERROR_ACCESS_DENIED): EISDIR for a folder at
// `path`, EACCES where nothing is there (the folder takes no new file) or
// a plain file that is not to be written, and 0 where the file is one that
// another run is removing, to be opened again.
int refusal_of(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_ACCESS_DENIED || error == ERROR_DELETE_PENDING ? 0 : EACCES;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EISDIR;
    return EACCES;
}

// What the open file is where it is not a plain file the lock can be kept
// in: ELOOP for a link (any reparse point), EINVAL for a device or a pipe;
// 0 for a plain file.
int kind_refusal(HANDLE file)
{
    if (GetFileType(file) != FILE_TYPE_DISK) return EINVAL;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info)) return errno_of(GetLastError());
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return ELOOP;
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EISDIR;
    // The lock file is always empty: one that holds bytes is someone else's.
    return info.nFileSizeHigh != 0 || info.nFileSizeLow != 0 ? EEXIST : 0;
}

// Takes the shared hold of byte 0, waiting about a second at most where a
// closing run holds the whole file.
// @return 0, or the errno (EAGAIN where it stayed refused).
int take_presence(HANDLE file)
{
    for (int attempt = 0; attempt < PRESENCE_ATTEMPTS; ++attempt) {
        const DWORD error = lock_range(file, 0, 0, 1);
        if (error == 0) return 0;
        if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) return errno_of(error);
        Sleep(PAUSE_MS);
    }
    return EAGAIN;
}

bool same_file(HANDLE a, HANDLE b)
{
    BY_HANDLE_FILE_INFORMATION first{};
    BY_HANDLE_FILE_INFORMATION second{};
    return GetFileInformationByHandle(a, &first) && GetFileInformationByHandle(b, &second)
        && first.dwVolumeSerialNumber == second.dwVolumeSerialNumber && first.nFileIndexHigh == second.nFileIndexHigh
        && first.nFileIndexLow == second.nFileIndexLow;
}

// Whether `path` still names the open file and no run is removing it. A
// second handle, for attributes alone, leaves the first one's locks be.
bool still_named(const std::wstring& path, HANDLE file)
{
    FILE_STANDARD_INFO standard{};
    if (!GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard) || standard.DeletePending) {
        return false;
    }
    const HANDLE named =
        CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (named == INVALID_HANDLE_VALUE) return false;
    const bool same = same_file(named, file);
    CloseHandle(named);
    return same;
}

// Opens the lock file at `path` once and takes the presence hold.
// @return the handle, or INVALID_HANDLE_VALUE with *error set: the errno,
// or 0 where the file is being removed and is to be opened again.
HANDLE open_and_hold(const std::wstring& path, int* error)
{
    const HANDLE file = open_file(path);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD refused = GetLastError();
        if (refused == ERROR_DELETE_PENDING) {
            *error = 0;
        } else if (refused == ERROR_ACCESS_DENIED) {
            *error = refusal_of(path);
        } else {
            *error = errno_of(refused);
        }
        return INVALID_HANDLE_VALUE;
    }
    *error = kind_refusal(file);
    if (*error == 0) {
        *error = take_presence(file);
        if (*error == 0 && still_named(path, file)) return file;
    }
    CloseHandle(file);
    return INVALID_HANDLE_VALUE;
}

} // namespace

// A file made here takes the folder's permissions, as every other file
// does: nothing to open to all by hand, and no refused file told apart.
LockOpening open_outputs_lock(OutputsLock* lock, const std::string& folder_utf8)
{
    const std::string path = lock_file_path(folder_utf8);
    const std::wstring wide = wide_text(path);
    if (wide.empty()) return LockOpening{EINVAL, false};
    for (int attempt = 0; attempt < OPEN_ATTEMPTS; ++attempt) {
        int error = 0;
        const HANDLE file = open_and_hold(wide, &error);
        if (file != INVALID_HANDLE_VALUE) {
            lock->handle = reinterpret_cast<std::intptr_t>(file);
            lock->path = path;
            return LockOpening{0, false};
        }
        if (error != 0) return LockOpening{error, false};
        Sleep(PAUSE_MS);
    }
    return LockOpening{EAGAIN, false};
}

ByteLock lock_section_byte(const OutputsLock& lock, std::uint64_t offset)
{
    const DWORD error = lock_range(handle_of(&lock), LOCKFILE_EXCLUSIVE_LOCK, offset, 1);
    const bool refused = error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING;
    return ByteLock{refused, refused || error == 0 ? 0 : errno_of(error)};
}

void unlock_section_byte(const OutputsLock& lock, std::uint64_t offset) { unlock_range(handle_of(&lock), offset, 1); }

void close_outputs_lock(OutputsLock* lock)
{
    if (lock->handle == -1) return;
    const HANDLE file = handle_of(lock);
    {
        const std::lock_guard<std::mutex> guarded(lock->guard);
        for (const std::uint64_t offset : lock->held) unlock_range(file, offset, 1);
        lock->held.clear();
    }
    // Windows turns no lock of a handle into another: the presence hold
    // goes first, then the whole file is asked for, taken only where no
    // other run holds any byte of it. The file goes once this handle is
    // closed; a run that opened it meanwhile finds it being removed.
    unlock_range(file, 0, 1);
    if (lock_range(file, LOCKFILE_EXCLUSIVE_LOCK, 0, WHOLE_FILE) == 0) {
        FILE_DISPOSITION_INFO disposition{};
        disposition.DeleteFile = TRUE;
        SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
    }
    CloseHandle(file);
    lock->handle = -1;
}
