// One report for every comparison of matrix columns (against the reference
// conversion, through libmatio, in the fuzzer): where the first difference
// is, by column, input line and row, and both values in hexadecimal
// floating point, so that a 1-ulp error reads as one.
#ifndef STARSIFT_FIRST_DIFFERENCE_H
#define STARSIFT_FIRST_DIFFERENCE_H

#include "scan/convert.h"
#include "scan/exact_scan.h"

#include <cstddef>
#include <string>
#include <vector>

// The name of matrix row `row` (0 to 4): ra, dec, j, h or k.
const char* row_name(std::size_t row);

// Compares two runs of 8-byte little-endian doubles, five to a column.
// `line_numbers`, when given, holds the input line of each expected column.
// @return "" when they are equal; else e.g. "column 3 (input line 5), row
//         k: expected 0x1.d1eb851eb851fp+3 (14.56), actual
//         0x1.d1eb851eb852p+3 (14.56)", or the two lengths.
std::string first_column_difference(const std::string& expected, const std::string& actual,
                                    const std::vector<int>* line_numbers = nullptr);

// The same for values already read as doubles, column by column.
std::string first_value_difference(const std::vector<double>& expected, const std::vector<double>& actual,
                                   const std::vector<int>* line_numbers = nullptr);

// The bytes of `text` in hexadecimal, 32 a row, for dumping an input whole.
std::string hex_dump(const std::string& text);

// A status by its name ("OK", "NULL_FIELD", ...), or its number where it
// is none of the names.
std::string status_name(ConversionStatus status);
std::string line_status_name(LineStatus status);

#endif
