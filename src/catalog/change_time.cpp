// When a file last changed.
#include "change_time.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#endif

bool last_change_time(const std::string& path, ChangeTime* time)
{
#if defined(_WIN32)
    // The process runs in the UTF-8 code page: the narrow call takes the
    // path as fopen does.
    WIN32_FILE_ATTRIBUTE_DATA data {};
    if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) == 0) return false;
    const ULARGE_INTEGER ticks{{data.ftLastWriteTime.dwLowDateTime, data.ftLastWriteTime.dwHighDateTime}};
    time->ticks = static_cast<std::int64_t>(ticks.QuadPart);
#else
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return false;
#if defined(__APPLE__)
    const struct timespec changed = status.st_mtimespec;
#else
    const struct timespec changed = status.st_mtim;
#endif
    time->ticks = static_cast<std::int64_t>(changed.tv_sec) * 1000000000 + changed.tv_nsec;
#endif
    return true;
}
