// What a path names, on POSIX systems: lstat and access.
#include "platform/file_kind.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

FileStatus file_status(const std::string& path_utf8)
{
    struct stat status {};
    if (lstat(path_utf8.c_str(), &status) != 0) {
        const int error = errno;
        const bool missing = error == ENOENT || error == ENOTDIR;
        return FileStatus{missing ? FileKind::MISSING : FileKind::FAILED, 0, false, error};
    }
    const mode_t mode = status.st_mode;
    if (S_ISLNK(mode)) return FileStatus{FileKind::LINK, 0, false, 0};
    if (S_ISDIR(mode)) return FileStatus{FileKind::FOLDER, 0, false, 0};
    if (S_ISFIFO(mode)) return FileStatus{FileKind::FIFO, 0, false, 0};
    if (S_ISSOCK(mode)) return FileStatus{FileKind::SOCKET, 0, false, 0};
    if (!S_ISREG(mode)) return FileStatus{FileKind::DEVICE, 0, false, 0};
    // As root access() grants writing whatever the bits say: the bits decide there.
    const bool read_only = (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path_utf8.c_str(), W_OK) != 0;
    return FileStatus{FileKind::REGULAR, static_cast<std::int64_t>(status.st_size), read_only, 0};
}
