// The block ring's lock on POSIX systems: the C++ library's mutex and
// condition variable.
#include "platform/ring_lock.h"

void make_ring_lock(RingLock*) {}

void lock_ring(RingLock* ring_lock) { ring_lock->lock.lock(); }

void unlock_ring(RingLock* ring_lock) { ring_lock->lock.unlock(); }

void wait_for_change(RingLock* ring_lock)
{
    std::unique_lock<std::mutex> held(ring_lock->lock, std::adopt_lock);
    ring_lock->changed.wait(held);
    held.release(); // still the caller's
}

void announce_change(RingLock* ring_lock) { ring_lock->changed.notify_all(); }
