// Whether a catalog run may pass a section over: its outputs are those of
// a whole conversion by starsift of its input as it is now.
//
// A section is up to date when its .mat is a complete Level 4 MAT-file of
// that section (type 0, 5 rows, real, its matrix named after the section,
// the file exactly as long as the header's column count says), its .log is
// the record of a clean conversion (section_log.h) whose "lines saved"
// equals that count, and both changed later than the input, compared to
// the finest time the file system keeps. Anything else is converted again.
#ifndef STARSIFT_UP_TO_DATE_H
#define STARSIFT_UP_TO_DATE_H

#include "platform/change_time.h"
#include "scan/convert.h"

#include <string>

struct UpToDate {
    bool up_to_date;
    ConversionTally tally; // the counts of the conversion that made the .mat, where up to date
};

// Judges the outputs at `matrix` and `log` of section `section`, whose
// input arrived at `input_time` (arrival_time in change_time.h).
UpToDate judge_up_to_date(const std::string& section, ChangeTime input_time, const std::string& matrix,
                          const std::string& log);

// The columns of the complete Level 4 MAT-file of `section` at `path`.
// @return the count, or -1 where the file is no such thing.
std::int64_t complete_matrix_columns(const std::string& path, const std::string& section);

#endif
