// The program's threads on Windows: the C library's _beginthreadex, which
// readies the thread for the C library as CreateThread does not, and a
// wait on its handle.
#include "platform/threads.h"

#include <cstdint>
#include <cstring>
#include <new>

#include <process.h>
#include <windows.h>

static_assert(sizeof(HANDLE) <= sizeof(Thread::handle) && alignof(HANDLE) <= alignof(Thread));

namespace {

// What the new thread runs, handed over on the heap: the caller's
// variables may be gone by the time it starts.
struct Start {
    ThreadBody body;
    void* argument;
};

unsigned __stdcall run_start(void* given)
{
    const Start start = *static_cast<Start*>(given);
    delete static_cast<Start*>(given);
    start.body(start.argument);
    return 0;
}

} // namespace

bool start_thread(Thread* thread, ThreadBody body, void* argument)
{
    Start* start = new (std::nothrow) Start{body, argument};
    if (start == nullptr) return false;
    const std::uintptr_t started = _beginthreadex(nullptr, 0, run_start, start, 0, nullptr);
    if (started == 0) {
        delete start;
        return false;
    }
    const auto handle = reinterpret_cast<HANDLE>(started);
    std::memcpy(thread->handle, &handle, sizeof handle);
    return true;
}

void join_thread(Thread* thread)
{
    HANDLE handle;
    std::memcpy(&handle, thread->handle, sizeof handle);
    WaitForSingleObject(handle, INFINITE);
    CloseHandle(handle);
}
