// Opening a named file for a run.
#include "open_file.h"

#include "platform/paths.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

// Whether `path` ends in what separates folders here: a "\" ends a file's
// name on POSIX systems.
bool ends_in_separator(const char* path)
{
    const std::size_t length = std::strlen(path);
    return length > 0 && separates_folders(path[length - 1]);
}

// Whether `path` is a folder. Windows' stat finds no folder named with a
// separator at its end ("out\"), so those are taken off first, but for a
// root's own ("/", "C:\").
bool is_folder(const char* path)
{
    std::string name(path);
    while (name.size() > 1 && is_separator(name.back()) && name[name.size() - 2] != ':') name.pop_back();
    return path_target(name.c_str()) == PathTarget::FOLDER;
}

} // namespace

std::FILE* open_file(const char* path, const char* mode)
{
    std::FILE* file = open_utf8_file(path, mode);
    if (file != nullptr) return file;
    const int error = errno;
    // Windows refuses to open a folder at all as if it were locked
    // (EACCES), or with a separator at the end as an invalid name (EINVAL);
    // a path ending in a separator names a folder, which no file can be
    // made as.
    const bool creating = mode[0] != 'r';
    if ((error == EACCES || error == EINVAL) && (is_folder(path) || (creating && ends_in_separator(path)))) {
        errno = EISDIR;
    } else {
        errno = error; // a failed stat leaves the open's own error
    }
    return nullptr;
}
