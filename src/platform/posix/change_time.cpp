// When a file last changed, on POSIX systems: stat's times in nanoseconds.
#include "platform/change_time.h"

#include <sys/stat.h>

namespace {

// The last change of `path` and, where `arrived` is set, the later of that
// and the time the file was put where it is.
bool file_time(const std::string& path, bool arrived, ChangeTime* time)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return false;
        // macOS names stat's times apart from the others'.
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
    return true;
}

} // namespace

bool last_change_time(const std::string& path, ChangeTime* time) { return file_time(path, false, time); }

bool arrival_time(const std::string& path, ChangeTime* time) { return file_time(path, true, time); }
