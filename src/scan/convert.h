// The conversion of a whole catalog section: lines in, columns out.
#ifndef STARSIFT_CONVERT_H
#define STARSIFT_CONVERT_H

#include "console.h"
#include "output/column_writer.h"
#include "input/line_reader.h"
#include "scan/kernels/common.h"
#include "starsift.h"

#include <csignal>
#include <span>

// Reads `in` line by line from where it stands to its end, appending one
// column to `out` for every line whose fields 1, 2, 7, 11 and 15 convert to
// numbers that each end at a "|". Every other line gets one warning on
// console.err. At the end of the input prints the three-line summary on
// console.out (a run's standard output and error stream, or a log).
// Neither stream is opened, closed or repositioned; `in` is read in large
// blocks, so it may stand past the last line when the conversion stopped
// early. Each column is written to `out` as it is found. Runs the kernels
// the processor's features choose (kernels::default_variant).
// @return CONV_OK when the input was read to its end; CONV_LINE_TOO_LONG,
//         CONV_READ_ERROR, CONV_WRITE_ERROR or CONV_TOO_MANY_COLUMNS when it
//         stopped early. In every case *lines_saved_out holds the number of
//         columns appended.
ConvStatus convert_catalog(std::FILE* in, std::FILE* out, std::int32_t* lines_saved_out, Console console);

struct ConversionOptions {
    // Names the input in the report of a damaged compressed input.
    const char* input_name;
    // A good line that would be column max_columns + 1 stops the conversion
    // (CONV_TOO_MANY_COLUMNS). MAT_MAX_COLUMNS but in tests.
    std::int32_t max_columns;
    // Looked at before each line: non-zero stops the conversion there
    // (CONV_INTERRUPTED), also where a read failed because of the signal.
    const volatile std::sig_atomic_t* interrupted;
    // Where the summary goes (the standard output of a run) and where the
    // warnings and errors go (its error stream); they may be one stream.
    std::FILE* summary;
    std::FILE* warnings;
    // Whether each warning is flushed as it is written (a console), or the
    // warnings go out in blocks of whole lines (warning_stream.h), the rest
    // left in the stream's buffer at the end.
    bool flush_each_warning;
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

// The conversion of the lines `reader` cuts (line_reader.h), its columns
// through `columns`, as `options` say. What `columns` still buffers at the
// end is the caller's to flush. *tally: the counts; after a failed write
// (CONV_WRITE_ERROR) lines_saved is the whole columns the stream took.
ConvStatus convert_input(LineReader* reader, ColumnWriter* columns, ConversionTally* tally,
                         const ConversionOptions& options);

// convert_catalog built on each byte kernel variant this build holds
// (kernels/); the one convert_catalog uses is among them. For the tests,
// which run every conversion on every variant the processor runs
// (kernels::variant_runs_on).
struct ConversionVariant {
    const char* name;
    kernels::Variant variant;
    ConvStatus (*convert)(std::FILE* in, std::FILE* out, std::int32_t* lines_saved_out, Console console);
};
std::span<const ConversionVariant> conversion_variants();

#endif
