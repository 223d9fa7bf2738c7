// The output of a run: the checks before it is opened and right after, the
// account of what reached it once the conversion has returned, and the cut
// back to whole columns after a loss.
#ifndef STARSIFT_RUN_OUTPUT_H
#define STARSIFT_RUN_OUTPUT_H

#include "output/column_writer.h"
#include "output_place.h"
#include "run_input.h"
#include "run_outcome.h"

#include <cstdint>
#include <cstdio>

// Refuses an empty output name, as no file can be opened by that name,
// with the report a failed open gives (the name, empty, as its prefix:
// the system's text alone). Called before the input is opened: written
// beside its name, the output would be the hidden file ".partial", and
// the run would fail only at the rename, once the whole input was read.
// @return Refusal::NONE, or Refusal::OUTPUT_UNOPENED (errno ENOENT).
Refusal refuse_empty_output_name(const char* output_path, std::FILE* err);

// Refuses, with a report on `err`, an output whose name alone says it
// must not be written: "-" and any other name of the run's standard
// output or error stream (they carry its messages), the input itself
// under whatever name (opening it would empty the catalog before it is
// read), a name that ends in a separator (a folder's), a link on the way
// to the file that may not be followed (OutputPlace::follow_error).
// @return Refusal::NONE, or the refusal.
Refusal refuse_output_name(const RunInput& input, const char* output_path, const OutputPlace& place, std::FILE* err);

// Refuses, with a report on `err`, a file at the output's place or the
// place it is written beside it (`place`, output_place.h) that starsift
// may not replace (existing_output.h): a section, a download, another
// program's MAT-file, a read-only file, a pipe, a link (a slip of the
// arguments must not destroy it, nor a run wait on a pipe). A missing
// file, an empty one, the section's own matrix and a device pass; a
// folder is refused as the system names it. Called under the output's
// lock. A file kept so is Refusal::OUTPUT_KEPT, whose report the caller
// ends with its advice (run_outcome.h).
// @return Refusal::NONE, or the refusal.
Refusal refuse_output(const OutputPlace& place, const char* section, std::FILE* err);

// Looks again at the file at the output's name just before the file
// written beside it takes that name, with the judgement of refuse_output:
// a run can take minutes, and a file put there meanwhile (the user's
// notes, their own file moved over an earlier output) must not be
// replaced. A short window stays between this look and the rename, as no
// portable rename replaces a file only if it is still the one looked at.
// @return Refusal::NONE, or after the report the refusal (OUTPUT_KEPT
//         for a file kept, OUTPUT_UNOPENED for a folder or one that
//         cannot be read).
Refusal refuse_output_at_naming(const OutputPlace& place, const char* section, std::FILE* err);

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
