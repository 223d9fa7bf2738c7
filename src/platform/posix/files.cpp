// Making and naming the program's own files, on POSIX systems.
#include "platform/files.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif

std::FILE* create_new_file(const std::string& path, bool text)
{
    // O_EXCL fails on any name that exists, a link included, so nothing
    // is ever written through one.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, text ? "w" : "wb");
    if (file == nullptr) {
        const int error = errno;
        close(fd);
        unlink(path.c_str());
        errno = error;
    }
    return file;
}

int replace_file(const std::string& from, const std::string& to)
{
    const int replaced = open(to.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    const int error = rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    if (replaced >= 0) close(replaced);
    return error;
}

bool is_disk_full_error(int error) { return error == ENOSPC || error == EDQUOT; }

int remove_file(const std::string& path) { return unlink(path.c_str()) == 0 ? 0 : errno; }
