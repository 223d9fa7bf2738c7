// How the run of one section ended, for its caller: the single run maps it
// to an exit status, the catalog run to a row of its report.
#ifndef STARSIFT_RUN_OUTCOME_H
#define STARSIFT_RUN_OUTCOME_H

#include <cstdint>

enum class SectionOutcome {
    CONVERTED,        // the input was read to its end
    REFUSED,          // before the output was touched; Refusal says why
    DAMAGED,          // a compressed input was found truncated or damaged
    READ_FAILED,      // reading the input failed
    LINE_TOO_LONG,    // a line filled the line buffer
    WRITE_FAILED,     // a column did not reach the output
    TOO_MANY_COLUMNS, // a good line past the most columns a MAT-file holds
    INTERRUPTED,      // a signal stopped the run
    OUTPUT_FAILED,    // the header, the name or the count could not be written
    RENAME_FAILED,    // the output written beside its name could not take it
};

// Why a run was refused before its output was touched.
enum class Refusal {
    NONE,
    BAD_SECTION_NAME,  // too long, or no matrix name
    INPUT_UNOPENED,    // missing, unreadable, a folder
    OTHER_FORMAT,      // a compressed format that is not read, or gzip without an inflater
    NOT_CATALOG,       // a MAT-file, UTF-16 text, a web page
    OUTPUT_REFUSED,    // standard output, the input itself, a file that is no MAT-file
    OUTPUT_UNOPENED,   // cannot be created, a folder, cannot seek
    OUT_OF_MEMORY,     // the input stage could not be set up
    OUTPUT_BUSY,       // another run holds the output's lock
};

// The words for a refusal in a report: "not a catalog section", ...
const char* refusal_reason(Refusal refusal);

#endif
