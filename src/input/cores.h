// How many processors this process may run on: a reading thread pays only
// where the scan has another one beside it.
#ifndef STARSIFT_CORES_H
#define STARSIFT_CORES_H

#include "platform/processors.h"

// Whether the process may run on more than one processor at once; on Linux
// its affinity counts (taskset), elsewhere the processors the system has.
bool runs_on_several_cores();

#endif
