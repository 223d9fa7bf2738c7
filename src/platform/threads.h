// The program's threads: one started and joined, the same way everywhere
// (POSIX threads; on Windows the C library's _beginthreadex). A thread
// that cannot start is told by the return value, and the caller goes on
// without it: std::thread would throw, and the program uses no exceptions.
#ifndef STARSIFT_PLATFORM_THREADS_H
#define STARSIFT_PLATFORM_THREADS_H

// A started thread, to be joined once. Its bytes hold the system's handle
// (a pthread_t, a HANDLE), placed by start_thread so that this header
// needs no system header.
struct Thread {
    alignas(8) unsigned char handle[16];
};

using ThreadBody = void (*)(void* argument);

// Starts a thread that runs body(argument), with the system's default
// stack, `thread` being its handle.
// @return true, or false where the system cannot start one (nothing runs).
bool start_thread(Thread* thread, ThreadBody body, void* argument);

// Waits for the thread `start_thread` started to end, and frees what it
// held. Once for each thread started.
void join_thread(Thread* thread);

#endif
