// The catalog run, starsift --all: every section among the paths converted
// in one process, several at once, each exactly as the single run
// `starsift <section> <file> <DIR>/<section>.mat` converts it, its two
// streams in <DIR>/<section>.log. A section's .mat is written as
// <section>.mat.partial and takes its name only once its conversion ended
// cleanly with a line saved; an earlier .mat stays until then.
#ifndef STARSIFT_CATALOG_RUN_H
#define STARSIFT_CATALOG_RUN_H

#include "catalog_options.h"
#include "console.h"
#include "scan/kernels/common.h"

#include <csignal>

// Runs the catalog as `options` say, each section's scan on `scan_kernels`
// (kernels/choice.h); the report goes to console.out, the progress and the
// refusals to console.err.
// @return the exit status: 0 when every section converted (a line saved)
//         or was up to date, 128 + the signal's number after an interrupt,
//         1 otherwise.
int run_catalog(const CatalogOptions& options, Console console, const volatile std::sig_atomic_t* interrupted,
                kernels::Variant scan_kernels);

#endif
