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
//         CONV_READ_ERROR or CONV_WRITE_ERROR when it stopped early. In every
//         case *lines_saved_out holds the number of columns appended.
ConvStatus convert_catalog(std::FILE* in, std::FILE* out, std::int32_t* lines_saved_out);

// Something to say about a failed read of the input, written right before
// the read-failure warning: an input that knows why it failed (a damaged
// compressed stream) says so first. `write` may be null: nothing to say.
struct ReadFailureNote {
    void (*write)(const void* context);
    const void* context;
};

// convert_catalog, with `note` written before a read-failure warning.
ConvStatus convert_catalog_noting(std::FILE* in, std::FILE* out, std::int32_t* lines_saved_out,
                                  ReadFailureNote note);

// convert_catalog built on each byte kernel variant this build holds
// (kernels/); the one convert_catalog uses is among them. For the tests,
// which run every conversion on every variant.
struct ConversionVariant {
    const char* name;
    ConvStatus (*convert)(std::FILE* in, std::FILE* out, std::int32_t* lines_saved_out);
};
std::span<const ConversionVariant> conversion_variants();

#endif
