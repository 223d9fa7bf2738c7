// The worker threads of a catalog run: each takes the next section, the
// largest first, converts it (section_conversion.h) and fills its slot,
// until none is left, an interrupt came or a section found the disk full.
#ifndef STARSIFT_CATALOG_WORKERS_H
#define STARSIFT_CATALOG_WORKERS_H

#include "catalog_work.h"
#include "text/console.h"

// Converts the sections of `work` on `jobs` threads (fewer where a thread
// cannot start; this one's own where none does), the sections sharing the
// processors (processor_share.h), while this thread tells on console.err
// how far they are (catalog_progress.h). Returns once every section taken
// ended; a slot whose row has no name was not started.
void convert_sections(CatalogWork* work, unsigned jobs, Console console);

#endif
