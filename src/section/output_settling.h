// What becomes of a section's written file once its run has ended: it
// takes the output's name, stays beside it with its columns, or is removed,
// by the run's rule (run_section.h, OutputNaming), and what is said of it.
#ifndef STARSIFT_OUTPUT_SETTLING_H
#define STARSIFT_OUTPUT_SETTLING_H

#include "output_place.h"
#include "run_section.h"
#include "text/console.h"

// What becomes of the file written beside the output's name once the run
// has ended, by the job's rule, and what is said of it: the columns a
// failure left are named where they are. Where the name is to be given, the
// file at it is looked at again first: one that may not be replaced keeps
// it, and the written file is settled as a failure's (the single run keeps
// its columns beside it).
// `report` is the run's, and becomes the settled run's: a failed rename's,
// or a refusal's where a file came to the name meanwhile.
void settle_output(const SectionJob& job, const OutputPlace& place, SectionReport* report, Console console);

#endif
