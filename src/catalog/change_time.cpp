// When a file last changed.
#include "change_time.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace {

// The last change of `path` and, where `arrived` is set, the later of that
// and the time the file was put where it is.
bool file_time(const std::string& path, bool arrived, ChangeTime* time)
{
#if defined(_WIN32)
    // The process runs in the UTF-8 code page: the narrow call takes the
    // path as fopen does.
    WIN32_FILE_ATTRIBUTE_DATA data {};
    if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) == 0) return false;
    const ULARGE_INTEGER written{{data.ftLastWriteTime.dwLowDateTime, data.ftLastWriteTime.dwHighDateTime}};
    const ULARGE_INTEGER created{{data.ftCreationTime.dwLowDateTime, data.ftCreationTime.dwHighDateTime}};
    std::uint64_t ticks = written.QuadPart;
    if (arrived && created.QuadPart > ticks) ticks = created.QuadPart;
    time->ticks = static_cast<std::int64_t>(ticks);
#else
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return false;
#if defined(__APPLE__)
    const struct timespec changed = status.st_mtimespec;
    const struct timespec placed = status.st_ctimespec;
#else
    const struct timespec changed = status.st_mtim;
    const struct timespec placed = status.st_ctim;
#endif
    const auto ticks = [](const struct timespec& at) {
        return static_cast<std::int64_t>(at.tv_sec) * 1000000000 + at.tv_nsec;
    };
    time->ticks = arrived && ticks(placed) > ticks(changed) ? ticks(placed) : ticks(changed);
#endif
    return true;
}

} // namespace

bool last_change_time(const std::string& path, ChangeTime* time) { return file_time(path, false, time); }

bool arrival_time(const std::string& path, ChangeTime* time) { return file_time(path, true, time); }
