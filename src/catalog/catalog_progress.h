// How far a catalog run's workers are, told while they run: on a terminal
// a status line kept current (status_line.h), with the time left
// (time_left.h); elsewhere a line for each section as it ends.
#ifndef STARSIFT_CATALOG_PROGRESS_H
#define STARSIFT_CATALOG_PROGRESS_H

#include "catalog_work.h"

#include <cstdio>

// Waits for the workers of `work`, `jobs` of them converting at once,
// telling on `err` how far they are, until work_finished(*work).
void follow_progress(CatalogWork* work, unsigned jobs, std::FILE* err);

#endif
