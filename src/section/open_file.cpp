// Opening a named file for a run.
#include "open_file.h"

#include <cerrno>

#include <sys/stat.h>

std::FILE* open_file(const char* path, const char* mode)
{
    std::FILE* file = std::fopen(path, mode);
    if (file == nullptr && errno == EACCES) {
        struct stat status {};
        const bool folder = stat(path, &status) == 0 && S_ISDIR(status.st_mode);
        errno = folder ? EISDIR : EACCES; // a failed stat leaves the open's own error
    }
    return file;
}
