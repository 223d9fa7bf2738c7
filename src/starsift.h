// starsift: one 2MASS Point Source Catalog section file in, one Level 4
// MAT-file out (a 5 x N real double matrix named after the section).
//
// What the run of a section (section/run_section.cpp), the conversion
// (scan/convert.cpp and the scans) and the MAT-file writer
// (output/matfile.cpp) share.
#ifndef STARSIFT_H
#define STARSIFT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Longest section name accepted, in bytes, without the terminating NUL.
constexpr std::size_t SECTION_NAME_MAX = 16;

// The five values of one catalog line, in matrix row order. Catalog fields
// 1, 2, 7, 11 and 15.
struct StarRecord {
    double ra;
    double dec;
    double j_mag;
    double h_mag;
    double k_mag;
};

// Header of the one matrix in the output; see output/matfile.cpp for the values.
// Serialised field by field (little-endian), never as this struct's memory.
struct MatHeader {
    std::int32_t type;
    std::int32_t mrows;
    std::int32_t ncols;
    std::int32_t imagf;
    std::int32_t namlen;
};

// Result of the conversion functions. 1, 2 and 6 only ever mark one line as
// bad inside the scanner; convert_catalog returns 0, 3, 4, 5 or 7, and
// convert_input (scan/convert.h) also 8.
enum ConvStatus {
    CONV_OK = 0,
    CONV_INCOMPLETE_LINE = 1,
    CONV_UNEXPECTED_CHAR = 2,
    CONV_WRITE_ERROR = 3,
    CONV_LINE_TOO_LONG = 4,
    CONV_READ_ERROR = 5,
    CONV_NULL_FIELD = 6,
    CONV_TOO_MANY_COLUMNS = 7, // a good line past the most columns a MAT-file holds
    CONV_INTERRUPTED = 8,      // a signal asked the run to stop
};

// perror prefix for a column that did not reach the output, whether the
// write failed at once (scan/convert.cpp) or a later flush dropped it
// (section/run_section.cpp).
constexpr char COLUMN_WRITE_ERROR_PREFIX[] = "Error when writing target file";

#endif
