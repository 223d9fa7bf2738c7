// The conversion of a whole catalog section: lines in, columns out.
#ifndef STARSIFT_CONVERT_H
#define STARSIFT_CONVERT_H

#include "starsift.h"

#include <span>

// Reads `in` line by line from where it stands to its end, appending one
// column to `out` for every line whose fields 1, 2, 7, 11 and 15 convert to
// numbers that each end at a "|". Every other line gets one warning on
// stderr. At the end of the input prints the three-line summary on stdout.
// Neither stream is opened, closed or repositioned.
// @return CONV_OK when the input was read to its end; CONV_LINE_TOO_LONG,
//         CONV_READ_ERROR, CONV_WRITE_ERROR or CONV_TOO_MANY_COLUMNS when it
//         stopped early. In every case *lines_saved_out holds the number of
//         columns appended.
ConvStatus convert_catalog(std::FILE* in, std::FILE* out, std::int32_t* lines_saved_out);

// The most columns a Level 4 MAT-file holds: its ncols is a signed 32-bit count.
constexpr std::int32_t MAT_MAX_COLUMNS = 2147483647;

// Something to say about a failed read of the input, written right before
// the read-failure warning: an input that knows why it failed (a damaged
// compressed stream) says so first. `write` may be null: nothing to say.
struct ReadFailureNote {
    void (*write)(const void* context);
    const void* context;
};

struct ConversionOptions {
    ReadFailureNote read_failure_note;
    // A good line that would be column max_columns + 1 stops the conversion
    // (CONV_TOO_MANY_COLUMNS). MAT_MAX_COLUMNS but in tests.
    std::int32_t max_columns;
};

// convert_catalog as `options` say.
ConvStatus convert_catalog_with(std::FILE* in, std::FILE* out, std::int32_t* lines_saved_out,
                                const ConversionOptions& options);

// convert_catalog built on each byte kernel variant this build holds
// (kernels/); the one convert_catalog uses is among them. For the tests,
// which run every conversion on every variant.
struct ConversionVariant {
    const char* name;
    ConvStatus (*convert)(std::FILE* in, std::FILE* out, std::int32_t* lines_saved_out);
};
std::span<const ConversionVariant> conversion_variants();

#endif
