// What a path names, on Windows: its attributes (a reparse point is a link,
// whatever it points to), then its kind and length from a handle opened
// for neither reading nor writing, which also tells a device such as NUL
// from a file (no stat function does on every Windows and on wine).
#include "platform/file_kind.h"

#include "platform/paths.h"

#include <cerrno>

#include <windows.h>

namespace {

FileStatus failed(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: return FileStatus{FileKind::MISSING, 0, false, ENOENT};
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return FileStatus{FileKind::FAILED, 0, false, EACCES};
    default: return FileStatus{FileKind::FAILED, 0, false, EIO};
    }
}

} // namespace

FileStatus file_status(const std::string& path_utf8)
{
    const std::wstring wide = utf8_path(path_utf8).wstring();
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    const bool known = attributes != INVALID_FILE_ATTRIBUTES;
    if (known && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return FileStatus{FileKind::LINK, 0, false, 0};
    if (known && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return FileStatus{FileKind::FOLDER, 0, false, 0};
    const HANDLE handle =
        CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return failed(GetLastError());
    const DWORD type = GetFileType(handle);
    LARGE_INTEGER size{};
    const bool sized = type == FILE_TYPE_DISK && GetFileSizeEx(handle, &size) != 0;
    const DWORD error = GetLastError();
    CloseHandle(handle);
    if (type == FILE_TYPE_CHAR) return FileStatus{FileKind::DEVICE, 0, false, 0};
    if (type == FILE_TYPE_PIPE) return FileStatus{FileKind::FIFO, 0, false, 0};
    if (!sized) return failed(error);
    const bool read_only = known && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    return FileStatus{FileKind::REGULAR, static_cast<std::int64_t>(size.QuadPart), read_only, 0};
}
