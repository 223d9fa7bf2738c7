// The reports that end a conversion early.
#include "conversion_messages.h"

#include <cstdio>

void report_line_too_long(std::FILE* err, std::int64_t line_number)
{
    std::fprintf(err, "Error: Line %lld is too long\n", static_cast<long long>(line_number));
    std::fflush(err);
}

void report_too_many_columns(std::FILE* err, std::int64_t line_number, std::int64_t max_columns)
{
    std::fprintf(err, "Error: Line %lld cannot be saved: a Level 4 MAT-file holds at most %lld columns.\n",
                 static_cast<long long>(line_number), static_cast<long long>(max_columns));
    std::fflush(err);
}

void report_read_failure(std::FILE* err, std::int64_t line_number)
{
    std::fprintf(err,
                 "Warning: An error occurred when attempting to read line %lld, causing this program to "
                 "terminate prematurely. Output might not be complete\n",
                 static_cast<long long>(line_number));
    std::fflush(err);
}

void report_damaged_input(std::FILE* err, const char* input_name)
{
    std::fprintf(err, "Error: Compressed input is truncated or damaged: %s\n", input_name);
    std::fflush(err);
}
