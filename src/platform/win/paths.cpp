// Opening and looking at paths on Windows: through the wide calls, with
// the path's UTF-8 text converted to the system's UTF-16.
#include "platform/paths.h"

#include <cctype>
#include <cstring>

#include <sys/stat.h>
#include <sys/types.h>

std::FILE* open_utf8_file(const char* path, const char* mode)
{
    const std::wstring wide_mode(mode, mode + std::strlen(mode)); // ASCII
    return _wfopen(utf8_path(path).c_str(), wide_mode.c_str());
}

PathTarget path_target(const char* path)
{
    struct _stat64 status {};
    if (_wstat64(utf8_path(path).c_str(), &status) != 0) return PathTarget::NONE;
    if ((status.st_mode & _S_IFMT) == _S_IFDIR) return PathTarget::FOLDER;
    return (status.st_mode & _S_IFMT) == _S_IFREG ? PathTarget::REGULAR_FILE : PathTarget::OTHER;
}

bool same_name_character(char a, char b)
{
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

bool separates_folders(char c) { return c == '/' || c == '\\'; }
