// The system's half of a section's lock (section_lock.h): one byte of the
// open lock file locked exclusively without waiting, and given back. The
// caller holds the lock's guard.
#ifndef STARSIFT_PLATFORM_SECTION_LOCK_BYTES_H
#define STARSIFT_PLATFORM_SECTION_LOCK_BYTES_H

#include "platform/section_lock.h"

#include <cstdint>

struct ByteLock {
    bool refused; // another process holds the byte
    int error;    // else the errno of a failure; 0: taken
};

ByteLock lock_section_byte(const OutputsLock& lock, std::uint64_t offset);
void unlock_section_byte(const OutputsLock& lock, std::uint64_t offset);

#endif
