// A plain reference conversion for the fuzzer: fgets-style line cutting,
// strtod and strchr, as simple as it can be written. The real scanner must
// give the same bytes, messages and count for every input.
#ifndef STARSIFT_REFERENCE_SCANNER_H
#define STARSIFT_REFERENCE_SCANNER_H

#include <cstddef>
#include <cstdint>
#include <string>

struct ReferenceResult {
    int status;        // CONV_OK or CONV_LINE_TOO_LONG (the input cannot fail)
    int lines_saved;
    std::string data;  // the columns, 40 little-endian bytes each
    std::string out;   // standard output
    std::string err;   // error stream
};

ReferenceResult reference_convert(const std::uint8_t* input, std::size_t size);

#endif
