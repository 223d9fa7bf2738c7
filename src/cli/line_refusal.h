// A command line refused before anything runs: why, and its report.
#ifndef STARSIFT_CLI_LINE_REFUSAL_H
#define STARSIFT_CLI_LINE_REFUSAL_H

#include <cstdio>
#include <vector>

enum class LineFault {
    NONE,
    UNKNOWN_OPTION,          // a first argument beginning with "-" that is no option
    ONE_DASH_OPTION,         // an option typed with one dash or a slash first (-all, /into; option_slip.h)
    OPTION_BEFORE_ALL,       // an option of --all typed before it, or without it (--jobs 8 --all, --force)
    SEVERAL_SECTIONS,        // more than one section's files, no --all
    CATALOG_ONE_DASH_OPTION, // after --all: an option typed with one dash or a slash
    CATALOG_UNKNOWN_OPTION,  // after --all: an unknown option, or one without its value
    CATALOG_BAD_JOBS,        // after --all: a count of jobs that is no number from 1 to 4096
};

struct LineRefusal {
    LineFault fault;
    // The argument refused (an option, a --jobs value), or for a
    // ONE_DASH_OPTION the option meant, for an OPTION_BEFORE_ALL the option
    // itself (--jobs for --jobs=8); nullptr for SEVERAL_SECTIONS.
    const char* word;
    // For SEVERAL_SECTIONS: the section files, as given. For an
    // OPTION_BEFORE_ALL: the option and its value, as given (the value as
    // the usage names it where none was).
    std::vector<const char*> files;
};

// Whether `fault` lies in the options of --all, which are read as the
// catalog run begins (after the check of the scan's kernels).
bool lies_after_all(LineFault fault);

// Writes the report of `refusal` on `err`: the error, then where the
// usage or the help is; for SEVERAL_SECTIONS the catalog run's command
// that converts them (the first few and their count, where they are many)
// and the folder form; for an OPTION_BEFORE_ALL the command with --all
// first.
void report_line_refusal(const LineRefusal& refusal, std::FILE* err);

#endif
