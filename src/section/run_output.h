// The output of a run: the checks before it is opened and right after, the
// account of what reached it once the conversion has returned, and the cut
// back to whole columns after a loss.
#ifndef STARSIFT_RUN_OUTPUT_H
#define STARSIFT_RUN_OUTPUT_H

#include "output/column_writer.h"
#include "run_input.h"
#include "run_outcome.h"

#include <cstdint>
#include <cstdio>

// Refuses, with a report on `err`, an output that must not be written:
// "-" (standard output carries the summary), the input itself under
// whatever name (opening it would empty the catalog before it is read),
// and an existing file that holds bytes and is no Level 4 MAT-file (a
// section, a download, a Level 5 file of the user's variables: a slip of
// the arguments must not destroy it). An empty file, a Level 4 MAT-file,
// a device and a missing file pass (a folder is left to the open).
// The report ends with the single run's usage where `tells_usage`.
// @return Refusal::NONE, or the refusal.
Refusal refuse_output(const RunInput& input, const char* output_path, std::FILE* err, bool tells_usage);

// Creates (or empties) the output, refusing one that cannot seek (a pipe,
// a terminal: the column count is written last, over the header) before
// anything is written to it. The stream is unbuffered: the columns come in
// large pieces of their own, and nothing waits in a stream buffer to land
// after a cut (cut_to_whole_columns).
// @return the stream, or nullptr after the report on `err`, errno then
//         saying why (ESPIPE for a stream that cannot seek).
std::FILE* open_run_output(const char* output_path, std::FILE* err);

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

// Shortens a regular file to its header, name and `columns` whole columns,
// so that what a full disk left of a column does not follow them.
// @return true, also where the output is no regular file.
bool cut_to_whole_columns(std::FILE* out, std::size_t name_bytes, std::int32_t columns);

#endif
