// The program's threads on POSIX systems: pthread_create and pthread_join.
#include "platform/threads.h"

#include <cstring>
#include <new>

#include <pthread.h>

static_assert(sizeof(pthread_t) <= sizeof(Thread::handle) && alignof(pthread_t) <= alignof(Thread));

namespace {

// What the new thread runs, handed over on the heap: the caller's
// variables may be gone by the time it starts.
struct Start {
    ThreadBody body;
    void* argument;
};

extern "C" void* run_start(void* given)
{
    const Start start = *static_cast<Start*>(given);
    delete static_cast<Start*>(given);
    start.body(start.argument);
    return nullptr;
}

} // namespace

bool start_thread(Thread* thread, ThreadBody body, void* argument)
{
    Start* start = new (std::nothrow) Start{body, argument};
    if (start == nullptr) return false;
    pthread_t handle;
    if (pthread_create(&handle, nullptr, run_start, start) != 0) {
        delete start;
        return false;
    }
    std::memcpy(thread->handle, &handle, sizeof handle);
    return true;
}

void join_thread(Thread* thread)
{
    pthread_t handle;
    std::memcpy(&handle, thread->handle, sizeof handle);
    pthread_join(handle, nullptr);
}
