// When a file last changed.
#include "change_time.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace {

#if defined(_WIN32)
// The latest of the file's last write, its change (which no copy or
// download sets back: it moves with any change to the file, its times
// included) and its creation.
bool windows_arrival_time(const std::string& path, ChangeTime* time)
{
    const HANDLE file = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    FILE_BASIC_INFO info {};
    const bool known = GetFileInformationByHandleEx(file, FileBasicInfo, &info, sizeof info) != 0;
    CloseHandle(file);
    if (!known) return false;
    std::int64_t ticks = info.LastWriteTime.QuadPart;
    if (info.ChangeTime.QuadPart > ticks) ticks = info.ChangeTime.QuadPart;
    if (info.CreationTime.QuadPart > ticks) ticks = info.CreationTime.QuadPart;
    time->ticks = ticks;
    return true;
}
#endif

// The last change of `path` and, where `arrived` is set, the later of that
// and the time the file was put where it is.
bool file_time(const std::string& path, bool arrived, ChangeTime* time)
{
#if defined(_WIN32)
    // The process runs in the UTF-8 code page: the narrow call takes the
    // path as fopen does.
    if (arrived) return windows_arrival_time(path, time);
    WIN32_FILE_ATTRIBUTE_DATA data {};
    if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) == 0) return false;
    const ULARGE_INTEGER written{{data.ftLastWriteTime.dwLowDateTime, data.ftLastWriteTime.dwHighDateTime}};
    time->ticks = static_cast<std::int64_t>(written.QuadPart);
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
