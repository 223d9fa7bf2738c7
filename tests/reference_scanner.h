// A plain reference conversion for the fuzzer and the large-input tests:
// fgets-style line cutting, strtod and strchr, as simple as it can be
// written. The real scanner must give the same bytes, messages and count
// for every input.
#ifndef STARSIFT_REFERENCE_SCANNER_H
#define STARSIFT_REFERENCE_SCANNER_H

#include "scan/convert.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ReferenceResult {
    ConversionStatus status; // OK, LINE_TOO_LONG or READ_ERROR
    int lines_saved;
    std::string data;             // the columns, 40 little-endian bytes each
    std::string out;              // standard output
    std::string err;              // error stream
    std::vector<int> saved_lines; // the input line of each column
};

// `read_fails`: the read after the `size` bytes fails instead of meeting
// the end of the input (a line cut short by the failure is dropped).
ReferenceResult reference_convert(const std::uint8_t* input, std::size_t size, bool read_fails = false);

#endif
