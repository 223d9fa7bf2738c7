// The files behind the standard streams, on POSIX systems.
#include "platform/stream_file.h"

#include <sys/stat.h>

bool is_file_of_stream(const char* path, std::FILE* stream)
{
    struct stat open {};
    struct stat named {};
    return fstat(fileno(stream), &open) == 0 && stat(path, &named) == 0 && open.st_dev == named.st_dev
        && open.st_ino == named.st_ino;
}

bool stream_is_device(std::FILE* stream)
{
    struct stat status {};
    return fstat(fileno(stream), &status) == 0 && (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode));
}

void read_stream_as_binary(std::FILE*) {} // no text mode
