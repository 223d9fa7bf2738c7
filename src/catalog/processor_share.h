// The processors that the sections of one catalog run share. While every
// processor has a section, a section inflates in its scan's thread: a
// thread of its own would only take turns with the other sections', and
// its text would cross from one processor's cache to another's, which
// costs processor time. Once a processor is spare (the sections left are
// fewer than the processors), a section's input may start its thread.
#ifndef STARSIFT_PROCESSOR_SHARE_H
#define STARSIFT_PROCESSOR_SHARE_H

#include "input/thread_permit.h"

#include <atomic>

struct ProcessorShare {
    std::atomic<unsigned> sections; // sections converting at once, at most
    unsigned processors;            // usable_processors() at the run's start
};

// Whether a processor is left without a section.
bool processor_to_spare(const ProcessorShare& share);

// The permit of a section's input stage: its thread may start while a
// processor of `share`, which must outlive the stage, is spare.
ThreadPermit spare_processor_permit(const ProcessorShare* share);

#endif
