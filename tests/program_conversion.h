// A section's conversion as the program runs it, for the tests and the fuzz
// targets: the input's first bytes read to tell its kind, the input stage
// (its block ring on a thread of its own or in the caller's), the output's
// header and name, the conversion loop on the kernels asked for under the
// caller's signal flag, the columns in pieces, flushed, and the column
// count put into the header. What the program does around that (the
// output's place, its lock, the checks of the input's text) is left out.
#ifndef STARSIFT_PROGRAM_CONVERSION_H
#define STARSIFT_PROGRAM_CONVERSION_H

#include "input/inflater.h"
#include "input/thread_permit.h"
#include "scan/convert.h"
#include "scan/kernels/active.h"
#include "text/console.h"

#include <array>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct ProgramConversion {
    kernels::Variant kernels;
    const Inflater* inflater;   // nullptr: the input is text
    bool threaded;              // the input read on a thread of its own
    const ThreadPermit* permit; // where given, that thread starts once it allows
    const char* section_name;   // the matrix's name in the header
    const char* input_name;     // the input in the messages
    std::int32_t max_columns;
    const volatile std::sig_atomic_t* interrupted;
    std::size_t piece; // bytes of a piece of columns; MAT_COLUMN_BYTES writes each at once
};

struct ProgramResult {
    ConversionStatus status;
    ConversionTally tally;
    // Whether the header and the name were written, the column count put
    // into the header and every column flushed; a failed step is not
    // reported on the console.
    bool header_written;
    bool count_written;
    bool columns_flushed;
};

// Converts `in` from where it stands into `out`, which must be empty and
// seekable, its messages on `console`, as `how` says.
ProgramResult convert_as_program(std::FILE* in, std::FILE* out, Console console, const ProgramConversion& how);

// The bytes an output of `section_name` holds before its columns.
std::size_t bytes_before_columns(const char* section_name);

// Every kernel variant this build holds, the portable one first; the tests
// and the fuzz targets run each that the processor runs.
template <class... Variants>
constexpr std::array<kernels::Variant, sizeof...(Variants)> variants_of(kernels::VariantList<Variants...>)
{
    return {Variants::VARIANT...};
}
constexpr auto BUILT_VARIANTS = variants_of(kernels::AllVariants{});

#endif
