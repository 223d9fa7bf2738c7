// Whether the process runs on several processors.
#include "cores.h"

bool runs_on_several_cores() { return usable_processors() > 1; }
