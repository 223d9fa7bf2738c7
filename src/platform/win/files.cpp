// Making and naming the program's own files, on Windows.
#include "platform/files.h"

#include "platform/paths.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

// Creates, replaces and removes files by UTF-8 path, each converted to UTF-16 for the wide Windows
// calls. Creation gives a stream, or null with the reason in errno; replacing and removing return
// 0 or an errno value, which errno_of derives from the system's error.
std::FILE* create_new_file(const std::string& path, bool text)
{
    const std::wstring wide = utf8_path(path).wstring();
    int fd = -1;
    const int mode = _O_WRONLY | _O_CREAT | _O_EXCL | (text ? _O_TEXT : _O_BINARY);
    if (_wsopen_s(&fd, wide.c_str(), mode, _SH_DENYNO, _S_IREAD | _S_IWRITE) != 0) return nullptr;
    std::FILE* file = _fdopen(fd, text ? "w" : "wb");
    if (file == nullptr) {
        // Closing and deleting may overwrite errno, so the cause is kept across them. With _O_EXCL
        // this call made the file itself, so no earlier file is deleted.
        const int error = errno;
        _close(fd);
        _wunlink(wide.c_str());
        errno = error;
    }
    return file;
}

namespace {

int errno_of(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_WRITE_PROTECT: return EROFS;
    default: return EIO;
    }
}

} // namespace

int replace_file(const std::string& from, const std::string& to)
{
    const std::wstring source = utf8_path(from).wstring();
    const std::wstring target = utf8_path(to).wstring();
    // No copy flag is given, so a move to another volume fails: ERROR_NOT_SAME_DEVICE has no case
    // in errno_of and comes back as EIO.
    if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) return 0;
    return errno_of(GetLastError());
}

bool is_disk_full_error(int error) { return error == ENOSPC; }

int remove_file(const std::string& path)
{
    const std::wstring wide = utf8_path(path).wstring();
    if (DeleteFileW(wide.c_str()) != 0) return 0;
    return errno_of(GetLastError());
}
