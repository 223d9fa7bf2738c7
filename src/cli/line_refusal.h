// A command line refused before anything runs: why, and its report.
#ifndef STARSIFT_CLI_LINE_REFUSAL_H
#define STARSIFT_CLI_LINE_REFUSAL_H

#include <cstdio>
#include <vector>

enum class LineFault {
    NONE,
    UNKNOWN_OPTION,          // a first argument beginning with "-" that is no option
    ONE_DASH_OPTION,         // an option typed with one dash or a slash first (-all, /into; option_slip.h)
    SEVERAL_SECTIONS,        // more than one section's files, no --all
    CATALOG_ONE_DASH_OPTION, // after --all: an option typed with one dash or a slash
    CATALOG_UNKNOWN_OPTION,  // after --all: an unknown option, or one without its value
    CATALOG_BAD_JOBS,        // after --all: a count of jobs that is no number from 1 to 4096
};

struct LineRefusal {
    LineFault fault;
    // The argument refused (an option, a --jobs value), or for a
    // ONE_DASH_OPTION the option meant; nullptr for SEVERAL_SECTIONS.
    const char* word;
    // For SEVERAL_SECTIONS: the section files, as given.
    std::vector<const char*> files;
};

// Whether `fault` lies in the options of --all, which are read as the
// catalog run begins (after the check of the scan's kernels).
bool lies_after_all(LineFault fault);

// Writes the report of `refusal` on `err`: the error, then where the
// usage or the help is; for SEVERAL_SECTIONS the catalog run's command
// that converts them (the first few and their count, where they are many)
// and the folder form.
void report_line_refusal(const LineRefusal& refusal, std::FILE* err);

#endif
