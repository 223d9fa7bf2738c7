// The processors this process may use, on Windows: those the system has,
// as the C++ library counts them.
#include "platform/processors.h"

#include <thread>

unsigned usable_processors()
{
    const unsigned count = std::thread::hardware_concurrency();
    return count == 0 ? 1 : count;
}
