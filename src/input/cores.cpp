// The processors this process may use.
#include "cores.h"

#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

bool runs_on_several_cores()
{
#if defined(__linux__) && defined(CPU_COUNT)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return CPU_COUNT(&allowed) > 1;
#endif
    return std::thread::hardware_concurrency() != 1;
}
