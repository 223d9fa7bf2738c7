// What a path names, on Windows: its attributes (a reparse point is a link,
// whatever it points to) and then _wstat64, which tells a device such as
// NUL from a file.
#include "platform/file_kind.h"

#include "catalog/utf8_path.h"

#include <cerrno>

#include <sys/stat.h>
#include <windows.h>

FileStatus file_status(const std::string& path_utf8)
{
    const std::wstring wide = utf8_path(path_utf8).wstring();
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    const bool known = attributes != INVALID_FILE_ATTRIBUTES;
    if (known && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return FileStatus{FileKind::LINK, 0, false, 0};
    if (known && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return FileStatus{FileKind::FOLDER, 0, false, 0};
    struct _stat64 status {};
    if (_wstat64(wide.c_str(), &status) != 0) {
        const int error = errno;
        const bool missing = error == ENOENT || error == ENOTDIR;
        return FileStatus{missing ? FileKind::MISSING : FileKind::FAILED, 0, false, error};
    }
    switch (status.st_mode & _S_IFMT) {
    case _S_IFDIR: return FileStatus{FileKind::FOLDER, 0, false, 0};
    case _S_IFCHR: return FileStatus{FileKind::DEVICE, 0, false, 0};
    case _S_IFIFO: return FileStatus{FileKind::FIFO, 0, false, 0};
    default: break;
    }
    const bool read_only = known && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    return FileStatus{FileKind::REGULAR, static_cast<std::int64_t>(status.st_size), read_only, 0};
}
