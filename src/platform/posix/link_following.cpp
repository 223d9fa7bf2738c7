// Whether a link may be followed, on POSIX systems: lstat of the link, stat
// of its folder, the effective user.
#include "platform/link_following.h"

#include <cerrno>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

int may_follow_link(const std::string& link_utf8)
{
    const std::filesystem::path link(link_utf8);
    const std::string folder = link.has_parent_path() ? link.parent_path().string() : std::string(".");
    struct stat link_status {};
    struct stat folder_status {};
    if (lstat(link_utf8.c_str(), &link_status) != 0 || stat(folder.c_str(), &folder_status) != 0) return errno;
    const LinkSight sight{static_cast<std::uint32_t>(link_status.st_uid),
                          static_cast<std::uint32_t>(folder_status.st_uid),
                          static_cast<std::uint32_t>(folder_status.st_mode), static_cast<std::uint32_t>(geteuid())};
    return link_may_be_followed(sight) ? 0 : EACCES;
}
