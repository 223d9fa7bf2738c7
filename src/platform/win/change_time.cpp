// When a file last changed, on Windows: the file's own times in
// 100-nanosecond ticks, its path taken in the system's wide form.
#include "platform/change_time.h"

#include "platform/paths.h"

#include <windows.h>

bool last_change_time(const std::string& path, ChangeTime* time)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (GetFileAttributesExW(utf8_path(path).c_str(), GetFileExInfoStandard, &data) == 0) return false;
    const ULARGE_INTEGER written{{data.ftLastWriteTime.dwLowDateTime, data.ftLastWriteTime.dwHighDateTime}};
    time->ticks = static_cast<std::int64_t>(written.QuadPart);
    return true;
}

// The latest of the file's last write, its change (which no copy or
// download sets back: it moves with any change to the file, its times
// included) and its creation.
bool arrival_time(const std::string& path, ChangeTime* time)
{
    const HANDLE file = CreateFileW(utf8_path(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    FILE_BASIC_INFO info{};
    const bool known = GetFileInformationByHandleEx(file, FileBasicInfo, &info, sizeof info) != 0;
    CloseHandle(file);
    if (!known) return false;
    std::int64_t ticks = info.LastWriteTime.QuadPart;
    if (info.ChangeTime.QuadPart > ticks) ticks = info.ChangeTime.QuadPart;
    if (info.CreationTime.QuadPart > ticks) ticks = info.CreationTime.QuadPart;
    time->ticks = ticks;
    return true;
}
