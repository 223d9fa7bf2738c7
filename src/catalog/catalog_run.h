// The catalog run, starsift --all: every section among the paths converted
// in one process, several at once, each exactly as the single run
// `starsift <section> <file> <DIR>/<section>.mat` converts it, its two
// streams in <DIR>/<section>.log, which ends with the section's line. A
// section's .mat is written as <section>.mat.partial and takes its name
// only once its conversion ended cleanly with a line saved; an earlier
// .mat stays until then. A section up to date (up_to_date.h) is passed
// over; one with a file at an output's place that starsift did not write
// (catalog_outputs.h) is refused, and that file left as it is.
#ifndef STARSIFT_CATALOG_RUN_H
#define STARSIFT_CATALOG_RUN_H

#include "catalog_options.h"
#include "scan/kernels/common.h"
#include "text/console.h"

#include <csignal>
#include <cstddef>

// How a catalog run ended, for its caller to map to an exit status.
struct CatalogSummary {
    bool started;           // false: refused before any section (the paths, the outputs' folder)
    std::size_t sections;   // the rows of the report
    std::size_t ended_well; // converted with a line saved, or up to date
    int signal;             // the interrupt's signal number; 0: none came
};

// Runs the catalog as `options` say, each section's scan on `scan_kernels`
// (kernels/choice.h); the report goes to console.out, the progress and the
// refusals to console.err.
CatalogSummary run_catalog(const CatalogOptions& options, Console console,
                           const volatile std::sig_atomic_t* interrupted, kernels::Variant scan_kernels);

#endif
