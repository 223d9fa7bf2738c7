// The block ring's lock: the platform's own calls.
#include "ring_lock.h"

#if defined(_WIN32)
#include <new>
#include <windows.h>

namespace {

// The array holds an SRWLOCK only once make_ring_lock has placed one there; std::launder then
// gives a valid pointer to that object from the bytes' address.
SRWLOCK* slim_lock(RingLock* ring_lock) { return std::launder(reinterpret_cast<SRWLOCK*>(ring_lock->lock)); }

CONDITION_VARIABLE* condition(RingLock* ring_lock)
{
    return std::launder(reinterpret_cast<CONDITION_VARIABLE*>(ring_lock->changed));
}

} // namespace

// The header sizes the storage without seeing the Windows types, so a mismatch must stop the build
// here, before placement new could write past the array.
static_assert(sizeof(SRWLOCK) == sizeof(RingLock::lock) && alignof(SRWLOCK) <= alignof(void*));
static_assert(sizeof(CONDITION_VARIABLE) == sizeof(RingLock::changed)
              && alignof(CONDITION_VARIABLE) <= alignof(void*));

void make_ring_lock(RingLock* ring_lock)
{
    new (ring_lock->lock) SRWLOCK SRWLOCK_INIT;
    new (ring_lock->changed) CONDITION_VARIABLE CONDITION_VARIABLE_INIT;
}

void lock_ring(RingLock* ring_lock) { AcquireSRWLockExclusive(slim_lock(ring_lock)); }

void unlock_ring(RingLock* ring_lock) { ReleaseSRWLockExclusive(slim_lock(ring_lock)); }

void wait_for_change(RingLock* ring_lock)
{
    // The flags are 0 because lock_ring takes the lock in exclusive mode; a shared holder would
    // need another flag.
    SleepConditionVariableSRW(condition(ring_lock), slim_lock(ring_lock), INFINITE, 0);
}

void announce_change(RingLock* ring_lock) { WakeAllConditionVariable(condition(ring_lock)); }

#else

void make_ring_lock(RingLock*) {}

void lock_ring(RingLock* ring_lock) { ring_lock->lock.lock(); }

void unlock_ring(RingLock* ring_lock) { ring_lock->lock.unlock(); }

void wait_for_change(RingLock* ring_lock)
{
    // wait takes only a unique_lock, so one adopts the mutex the caller has already locked.
    // Without the release below, its destructor would unlock the mutex, and the caller's
    // unlock_ring would do so a second time.
    std::unique_lock<std::mutex> held(ring_lock->lock, std::adopt_lock);
    ring_lock->changed.wait(held);
    held.release(); // still the caller's
}

void announce_change(RingLock* ring_lock) { ring_lock->changed.notify_all(); }

#endif
