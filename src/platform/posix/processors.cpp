// The processors this process may use, on POSIX systems: Linux tells the
// process's affinity; the others, the processors the system has.
#include "platform/processors.h"

#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

unsigned usable_processors()
{
#if defined(__linux__) && defined(CPU_COUNT)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return static_cast<unsigned>(CPU_COUNT(&allowed));
#endif
    const unsigned count = std::thread::hardware_concurrency();
    return count == 0 ? 1 : count;
}
