// The block ring's lock on Windows: the system's slim lock and condition
// variable, in the bytes the header keeps for them.
#include "platform/ring_lock.h"

#include <new>
#include <windows.h>

namespace {

// Keeps a slim lock and a condition variable inside RingLock's own byte arrays. make_ring_lock
// must run before the other calls, which reach both objects through casts of those bytes.
SRWLOCK* slim_lock(RingLock* ring_lock) { return std::launder(reinterpret_cast<SRWLOCK*>(ring_lock->lock)); }

CONDITION_VARIABLE* condition(RingLock* ring_lock)
{
    return std::launder(reinterpret_cast<CONDITION_VARIABLE*>(ring_lock->changed));
}

} // namespace

static_assert(sizeof(SRWLOCK) == sizeof(RingLock::lock) && alignof(SRWLOCK) <= alignof(void*));
static_assert(sizeof(CONDITION_VARIABLE) == sizeof(RingLock::changed) && alignof(CONDITION_VARIABLE) <= alignof(void*));

void make_ring_lock(RingLock* ring_lock)
{
    new (ring_lock->lock) SRWLOCK SRWLOCK_INIT;
    new (ring_lock->changed) CONDITION_VARIABLE CONDITION_VARIABLE_INIT;
}

void lock_ring(RingLock* ring_lock) { AcquireSRWLockExclusive(slim_lock(ring_lock)); }

void unlock_ring(RingLock* ring_lock) { ReleaseSRWLockExclusive(slim_lock(ring_lock)); }

void wait_for_change(RingLock* ring_lock)
{
    // The caller must hold the lock: it is released for the sleep and held again on return. Wakes
    // can be spurious, so the awaited state has to be tested again. Flags of 0 mean exclusive
    // mode, matching lock_ring.
    SleepConditionVariableSRW(condition(ring_lock), slim_lock(ring_lock), INFINITE, 0);
}

void announce_change(RingLock* ring_lock) { WakeAllConditionVariable(condition(ring_lock)); }
