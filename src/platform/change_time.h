// When a file last changed, to the finest time its file system keeps, for
// telling which of two files is the newer: nanoseconds where the system
// gives them, 100-nanosecond ticks on Windows (whose C library's stat
// keeps whole seconds alone).
#ifndef STARSIFT_PLATFORM_CHANGE_TIME_H
#define STARSIFT_PLATFORM_CHANGE_TIME_H

#include <cstdint>
#include <string>

// Ticks in the platform's own unit and epoch: compared with each other
// alone, never shown.
struct ChangeTime {
    std::int64_t ticks;
};

// The last change of the file or folder at `path` (UTF-8).
// @return true with *time set, or false where the system cannot tell.
bool last_change_time(const std::string& path, ChangeTime* time);

// When the input at `path` (UTF-8) came to hold what it holds: the later of
// its last change and the time it was put where it is (its status change
// on POSIX; its change time and creation on Windows). A download fetched again keeping the
// server's time (cp -p, wget, rsync -t, an archive's unpacking) has an old
// last change, but it cannot set the other time back.
// @return true with *time set, or false where the system cannot tell.
bool arrival_time(const std::string& path, ChangeTime* time);

// Whether `a` is later than `b`; the same tick is not.
inline bool is_newer(ChangeTime a, ChangeTime b) { return a.ticks > b.ticks; }

#endif
