// The rule for following a link, the same on every platform that has one.
#include "platform/link_following.h"

namespace {

// POSIX's mode bits, spelled out: the Windows build has no S_ISVTX.
constexpr std::uint32_t STICKY = 01000;
constexpr std::uint32_t WRITTEN_BY_OTHERS = 0002;

} // namespace

bool link_may_be_followed(const LinkSight& sight)
{
    const bool shared = (sight.folder_mode & STICKY) != 0 && (sight.folder_mode & WRITTEN_BY_OTHERS) != 0;
    return !shared || sight.link_owner == sight.user || sight.link_owner == sight.folder_owner;
}
