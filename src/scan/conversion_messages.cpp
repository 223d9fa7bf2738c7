// The reports that end a conversion early.
#include "conversion_messages.h"

// Each call formats one message through write_warning and leaves stopping to convert_with, which
// picks the status; the casts are there because std::int64_t may be plain long, which %lld does
// not match.
void report_line_too_long(WarningStream* err, std::int64_t line_number)
{
    write_warning(err, "Error: Line %lld is too long\n", static_cast<long long>(line_number));
}

void report_too_many_columns(WarningStream* err, std::int64_t line_number, std::int64_t max_columns)
{
    write_warning(err, "Error: Line %lld cannot be saved: a Level 4 MAT-file holds at most %lld columns.\n",
                  static_cast<long long>(line_number), static_cast<long long>(max_columns));
}

void report_read_failure(WarningStream* err, std::int64_t line_number)
{
    write_warning(err,
                  "Warning: An error occurred when attempting to read line %lld, causing this program to "
                  "terminate prematurely. Output might not be complete\n",
                  static_cast<long long>(line_number));
}

// No line number here: the report_read_failure that follows gives it, and the run ends as
// CONV_READ_ERROR.
void report_damaged_input(WarningStream* err, const char* input_name)
{
    write_warning(err, "Error: Compressed input is truncated or damaged: %s\n", input_name);
}
