// How the run of one section ended, for its caller: the single run maps it
// to an exit status, the catalog run to a row of its report.
#ifndef STARSIFT_RUN_OUTCOME_H
#define STARSIFT_RUN_OUTCOME_H

#include <cstdint>

enum class SectionOutcome {
    CONVERTED,        // the input was read to its end
    REFUSED,          // before the output was touched, or where a file that may not be
                      // replaced came to its name while it was written; Refusal says why
    DAMAGED,          // a compressed input was found truncated or damaged
    READ_FAILED,      // reading the input failed
    LINE_TOO_LONG,    // a line filled the line buffer
    WRITE_FAILED,     // a column did not reach the output
    TOO_MANY_COLUMNS, // a good line past the most columns a MAT-file holds
    INTERRUPTED,      // a signal stopped the run
    OUTPUT_FAILED,    // the header, the name or the count could not be written
    RENAME_FAILED,    // the output written beside its name could not take it; the last, as
                      // the catalog's own outcomes follow (catalog/catalog_report.h)
};

// Why a run was refused before its output was touched. The report of a
// MAT_FILE_INPUT or an OUTPUT_KEPT, the refusals a slip of the arguments
// gives, is left for the caller to end with its own advice: the single
// run's usage, the catalog run's way to replace the file.
enum class Refusal {
    NONE,
    BAD_SECTION_NAME, // too long, or no matrix name
    INPUT_UNOPENED,   // missing, unreadable, a folder
    OTHER_FORMAT,     // a compressed format that is not read, or gzip without an inflater
    NOT_CATALOG,      // UTF-16 text, a web page
    MAT_FILE_INPUT,   // a MAT-file: the input and the output swapped, most likely
    OUTPUT_REFUSED,   // standard output, the input itself, another program's lock file, a
                      // file that came to the output's name while it was written
    OUTPUT_KEPT,      // a file at the output's place that starsift may not replace (existing_output.h)
    OUTPUT_UNOPENED,  // cannot be created, a folder, cannot seek
    OUT_OF_MEMORY,    // the input stage could not be set up
    OUTPUT_BUSY,      // another run holds the output's lock
};

// The words for a refusal in a report: "not a catalog section", ...
const char* refusal_reason(Refusal refusal);

#endif
