// Where a catalog line's five values lie: the fields of the line, in the
// catalog's "|"-separated layout, that fill the matrix's rows. The exact
// scan and the one-pass scan both walk a line by this one table.
#ifndef STARSIFT_CATALOG_FIELDS_H
#define STARSIFT_CATALOG_FIELDS_H

#include <array>
#include <cstddef>

// The decimals the catalog writes the values with (the one-pass scan reads
// those shapes at once; any other goes the slower way).
constexpr int POSITION_DECIMALS = 6;
constexpr int MAGNITUDE_DECIMALS = 3;

struct MatrixField {
    int number;   // the field's place in the line, the first field 1
    int decimals; // as the catalog writes it
};

// The matrix's rows, StarRecord's members in their order.
enum MatrixRow : std::size_t { RA_ROW, DEC_ROW, J_ROW, H_ROW, K_ROW, MATRIX_ROWS };

// ra, dec, j_m, h_m, k_m: the catalog's fields 1, 2, 7, 11 and 15.
constexpr std::array<MatrixField, MATRIX_ROWS> MATRIX_FIELDS{{
    {1, POSITION_DECIMALS},
    {2, POSITION_DECIMALS},
    {7, MAGNITUDE_DECIMALS},
    {11, MAGNITUDE_DECIMALS},
    {15, MAGNITUDE_DECIMALS},
}};

// The fields that lie between row `row`'s field and the row before's.
constexpr int fields_between(std::size_t row) { return MATRIX_FIELDS[row].number - MATRIX_FIELDS[row - 1].number - 1; }

// The shape the scans are written for: the line's first two fields, then
// three with at least one field before each; the one-pass scan finds the
// separators up to the J magnitude's end in a line's first 64 bytes, the
// rest in the 64 from the field after it.
static_assert(MATRIX_FIELDS[RA_ROW].number == 1, "the scans read the first value at the line's start");
static_assert(fields_between(DEC_ROW) == 0, "the declination follows the right ascension");
static_assert(fields_between(J_ROW) >= 1 && fields_between(H_ROW) >= 1 && fields_between(K_ROW) >= 1,
              "fields are skipped before each magnitude");
static_assert(MATRIX_FIELDS[J_ROW].number < 64 && MATRIX_FIELDS[K_ROW].number - MATRIX_FIELDS[J_ROW].number < 64,
              "each window of 64 bytes can hold the separators it is searched for");

#endif
