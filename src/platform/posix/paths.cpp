// Opening and looking at paths on POSIX systems: a path's UTF-8 bytes are
// its name.
#include "platform/paths.h"

#include <sys/stat.h>

std::FILE* open_utf8_file(const char* path, const char* mode) { return std::fopen(path, mode); }

PathTarget path_target(const char* path)
{
    struct stat status {};
    if (stat(path, &status) != 0) return PathTarget::NONE;
    if (S_ISDIR(status.st_mode)) return PathTarget::FOLDER;
    return S_ISREG(status.st_mode) ? PathTarget::REGULAR_FILE : PathTarget::OTHER;
}

bool same_name_character(char a, char b) { return a == b; }

bool separates_folders(char c) { return c == '/'; }
