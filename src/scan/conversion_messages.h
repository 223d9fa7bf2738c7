// The reports that end a conversion early: a line that fills the line
// buffer, a good line past the most columns the output can hold, a read
// that failed before a line was whole, a compressed input found damaged,
// and a column that did not reach the output. Each is written on `err` and
// ended there as a warning is (warning_stream.h).
#ifndef STARSIFT_CONVERSION_MESSAGES_H
#define STARSIFT_CONVERSION_MESSAGES_H

#include "warning_stream.h"

#include <cstdint>

void report_line_too_long(WarningStream* err, std::int64_t line_number);
void report_too_many_columns(WarningStream* err, std::int64_t line_number, std::int64_t max_columns);
void report_read_failure(WarningStream* err, std::int64_t line_number);

// Written before the read-failure warning when the input's text ended on
// damage rather than on a failed read; `input_name` names the input.
void report_damaged_input(WarningStream* err, const char* input_name);

// perror prefix for a column that did not reach the output, whether the
// write failed at once (scan/convert.cpp) or a later flush dropped it
// (section/run_section.cpp).
constexpr char COLUMN_WRITE_ERROR_PREFIX[] = "Error when writing target file";

#endif
