// How many processors this process may run on: a reading thread pays only
// where the scan has another one beside it.
#ifndef STARSIFT_CORES_H
#define STARSIFT_CORES_H

#include "platform/processors.h"

#include <atomic>

// Whether the process may run on more than one processor at once; on Linux
// its affinity counts (taskset), elsewhere the processors the system has.
bool runs_on_several_cores();

// The processors that the sections of one catalog run share. While every
// processor has a section, a section inflates in its scan's thread: a
// thread of its own would only take turns with the other sections', and
// its text would cross from one processor's cache to another's, which
// costs processor time.
struct ProcessorShare {
    std::atomic<unsigned> sections; // sections converting at once, at most
    unsigned processors;            // usable_processors() at the run's start
};

// Whether a processor is left without a section.
inline bool processor_to_spare(const ProcessorShare& share)
{
    return share.sections.load(std::memory_order_relaxed) < share.processors;
}

#endif
