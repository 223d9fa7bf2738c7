// Whether the program may follow a symbolic link itself, where it reads
// the link and opens what it names (the output named as a link): the rule
// Linux applies to its own following (fs.protected_symlinks) and BSDs
// alike, which a path the program resolved itself never meets. In a sticky
// folder every user may write in (/tmp), a link another user put there is
// not followed: that user could have it name any file the run may write.
#ifndef STARSIFT_PLATFORM_LINK_FOLLOWING_H
#define STARSIFT_PLATFORM_LINK_FOLLOWING_H

#include <cstdint>
#include <string>

// What the rule looks at: the owners of a link and of the folder that
// holds it, that folder's mode bits (POSIX's values: 01000 sticky, 0002
// written by others), and the user who would follow the link.
struct LinkSight {
    std::uint32_t link_owner;
    std::uint32_t folder_owner;
    std::uint32_t folder_mode;
    std::uint32_t user;
};

// The rule: a link in a folder that is sticky and written by others is
// followed only by its owner, or where the folder's owner owns it too.
bool link_may_be_followed(const LinkSight& sight);

// Whether this process may follow the link at `link_utf8` (UTF-8) by that
// rule, its folder looked at through links, the effective user the one
// who follows. Windows has no such rule: a link is always followed there.
// @return 0 where it may, EACCES where the rule refuses it (as the system
// refuses an open through it), or the errno of a look that failed.
int may_follow_link(const std::string& link_utf8);

#endif
