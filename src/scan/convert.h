// The conversion of a catalog section: lines in, columns out.
#ifndef STARSIFT_CONVERT_H
#define STARSIFT_CONVERT_H

#include "input/line_reader.h"
#include "output/column_writer.h"
#include "scan/kernels/common.h"
#include "text/console.h"

#include <csignal>
#include <cstdint>
#include <cstdio>

// How a conversion ended.
enum class ConversionStatus {
    OK,               // the input was read to its end
    WRITE_ERROR,      // a column did not reach the output
    LINE_TOO_LONG,    // a line filled the line buffer (line_reader.h)
    READ_ERROR,       // a read failed, or a compressed input was damaged
    TOO_MANY_COLUMNS, // a good line past the most columns allowed
    INTERRUPTED,      // a signal asked the run to stop
};

struct ConversionOptions {
    // Names the input in the report of a damaged compressed input.
    const char* input_name;
    // A good line that would be column max_columns + 1 stops the conversion
    // (TOO_MANY_COLUMNS). MAT_MAX_COLUMNS but in tests.
    std::int32_t max_columns;
    // Looked at before each line: non-zero stops the conversion there
    // (INTERRUPTED), also where a read failed because of the signal.
    const volatile std::sig_atomic_t* interrupted;
    // Where the summary goes (console.out, the standard output of a run)
    // and where the warnings and errors go (console.err, its error stream,
    // at the console's pace); they may be one stream. Where the warnings go
    // out in blocks, the rest is left in the stream's buffer at the end.
    Console console;
    // The byte kernels the scan runs: one this build holds and the
    // processor runs (kernels/choice.h).
    kernels::Variant kernels;
};

// What a conversion counted, at whatever point it ended. Lines are counted
// in 64 bits, so that no count wraps; columns in 32, as the output's header
// holds them, and never past the options' limit.
struct ConversionTally {
    std::int64_t lines_read;
    std::int64_t bad_lines;
    std::int32_t lines_saved; // the columns given to the writer
};

// The conversion of the lines `reader` cuts (line_reader.h), from where it
// stands to the input's end, as `options` say: every line whose matrix
// fields (catalog_fields.h) convert to numbers that each end at a "|" is a
// column, handed to `columns` as it is found; every other line gets one
// warning. At the input's end the three-line summary is printed. No stream
// is opened, closed or repositioned; what `columns` still buffers at the
// end is the caller's to flush. *tally: the counts; after a failed write
// (WRITE_ERROR) lines_saved is the whole columns the stream took.
ConversionStatus convert_input(LineReader* reader, ColumnWriter* columns, ConversionTally* tally,
                               const ConversionOptions& options);

#endif
