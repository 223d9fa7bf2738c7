// Whether a link may be followed, on Windows: always. Its folders have no
// sticky bit, and making a link takes a privilege of its own.
#include "platform/link_following.h"

int may_follow_link(const std::string& /*link_utf8*/) { return 0; }
