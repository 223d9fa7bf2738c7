// The output of a run: the checks before it is opened and right after, and
// the account of what reached it once the conversion has returned.
#ifndef STARSIFT_RUN_OUTPUT_H
#define STARSIFT_RUN_OUTPUT_H

#include "column_writer.h"
#include "run_input.h"

#include <cstdint>
#include <cstdio>

// Refuses "-" as dest_file (standard output carries the summary).
void refuse_standard_output(const char* output_path);

// Refuses an output that is the input itself, under whatever name: opening
// it would empty the catalog before it is read.
void refuse_same_file(const RunInput& input, const char* output_path);

// Creates (or empties) the output, refusing one that cannot seek (a pipe,
// a terminal: the column count is written last, over the header) before
// anything is written to it. Each refusal ends the run after its report.
std::FILE* open_run_output(const char* output_path);

// What reached the output file, checked once the conversion has returned.
struct OutputAccount {
    bool lost;            // some accepted bytes never reached the file
    int error;            // errno to report a loss with
    std::int32_t columns; // whole columns the header may claim
};

// Writes out the last columns, flushes the stream, and holds the count of
// `counted` columns against what the file really holds (a full disk can
// take a column into the stream and drop it at a flush). `name_bytes`:
// the matrix name with its zero byte.
OutputAccount account_output(ColumnWriter* columns, std::size_t name_bytes, std::int32_t counted);

#endif
