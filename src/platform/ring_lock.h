// The block ring's lock and the condition its two sides wait on. On
// Windows they are the system's slim lock and condition variable, which
// wait and wake inside the process; the C++ library's mutex there (the
// POSIX layer of mingw-w64) waits on kernel objects, a system call for
// every hand-over of a block, and under wine a round trip to its server.
// Elsewhere they are the C++ library's own.
#ifndef STARSIFT_PLATFORM_RING_LOCK_H
#define STARSIFT_PLATFORM_RING_LOCK_H

#if defined(_WIN32)
#include <cstddef>
#else
#include <condition_variable>
#include <mutex>
#endif

struct RingLock {
#if defined(_WIN32)
    // An SRWLOCK and a CONDITION_VARIABLE, each one pointer, placed here by
    // make_ring_lock so that this header needs no <windows.h>.
    alignas(void*) unsigned char lock[sizeof(void*)];
    alignas(void*) unsigned char changed[sizeof(void*)];
#else
    std::mutex lock;
    std::condition_variable changed;
#endif
};

// Readies `ring_lock`, unlocked and with no one waiting; once, before any
// other use. It needs no undoing.
void make_ring_lock(RingLock* ring_lock);

// Takes the lock, waiting while the other side holds it.
void lock_ring(RingLock* ring_lock);

// Gives the lock back; the caller holds it.
void unlock_ring(RingLock* ring_lock);

// Gives the lock back, sleeps until announce_change is called (or,
// rarely, for no reason: the caller looks at what it waits for again) and
// takes the lock again before it returns. The caller holds the lock.
void wait_for_change(RingLock* ring_lock);

// Wakes every side waiting in wait_for_change. With or without the lock.
void announce_change(RingLock* ring_lock);

#endif
