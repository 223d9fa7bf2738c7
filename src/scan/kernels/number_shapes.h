// The shapes of number field the wide kernels convert without a branch of
// their own: [-]d{1,7}[.d{1,7}], at most 15 bytes, then the separator. For
// each shape a row of byte patterns, read 16 bytes at a time from the
// field's first byte: the range every byte must lie in (a digit, the sign,
// the point, the separator, or anything behind the separator), a byte
// shuffle that puts the digits in place, and the signed power of ten that
// divides them. A field is of a shape exactly when its 16 bytes lie in the
// shape's ranges, so the row that is tried may be found by a guess: a
// hash of where the bytes below '0' and the first separator are (the shape
// key below), which is exact for the shapes themselves and may be anything
// for other text, as the ranges then refuse it.
//
// Why the value is strtod's: the digits, at most 14, form an integer below
// 2^53, so it and the power of ten (at most 10^7) are exact doubles, and
// one division rounds their quotient once, correctly, as strtod does. The
// sign goes with the divisor: -x / 10^n is the negated quotient, -0 for a
// zero, as strtod gives for "-0".
#ifndef STARSIFT_KERNELS_NUMBER_SHAPES_H
#define STARSIFT_KERNELS_NUMBER_SHAPES_H

#include "scan/exact_decimal.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kernels {

// The bytes a shape looks at, from the field's first.
constexpr int SHAPE_BYTES = 16;

// One shape's row. 64 bytes, so that a row is one cache line.
struct alignas(64) NumberShape {
    // Byte i of a field of this shape lies in [low[i], low[i] + span[i]]
    // (mod 256); low[i] is a digit's '0', so that the byte less low[i] is
    // the digit's value.
    std::array<unsigned char, SHAPE_BYTES> low;
    std::array<unsigned char, SHAPE_BYTES> span;
    // The shuffle of those differences that leaves the digits right-
    // aligned, the most significant first, and zeros before them (0x80: a
    // zero byte, for x86's pshufb as for NEON's tbl).
    std::array<unsigned char, SHAPE_BYTES> places;
    // ±10^decimals, twice, so that a 16-byte load gives it in both halves.
    std::array<double, 2> divisor;
};
static_assert(sizeof(NumberShape) == 64);

// The shapes the rows are made for: the sign, 1 to 7 integer digits, 0
// (no point) to 7 decimals, at most SHAPE_BYTES - 1 bytes.
struct ShapeCounts {
    bool negative;
    int integer_digits;
    int decimals;
};

constexpr int shape_length(ShapeCounts counts)
{
    return int{counts.negative} + counts.integer_digits + (counts.decimals > 0 ? 1 + counts.decimals : 0);
}

// The key a field of shape `counts` gives: bit i set for each i up to the
// separator's place whose byte is not below '0' (so the sign and the point
// are the clear ones, and the highest bit set is the separator's). From a
// field's 16 bytes the wide kernels compute it as
//   (first separator and the bits below it) & ~(bytes below '0').
constexpr std::uint32_t shape_key(ShapeCounts counts)
{
    const int length = shape_length(counts);
    std::uint32_t key = (std::uint32_t{2} << length) - 1;
    if (counts.negative) key &= ~std::uint32_t{1};
    if (counts.decimals > 0) key &= ~(std::uint32_t{1} << (int{counts.negative} + counts.integer_digits));
    return key;
}

// The rows are found by (key * SHAPE_HASH) >> (32 - SHAPE_ROW_BITS); the
// multiplier was searched for so that no two shapes share a row (checked
// below, where the table is made).
constexpr int SHAPE_ROW_BITS = 8;
constexpr std::uint32_t SHAPE_HASH = 0x013FA083;

constexpr std::size_t shape_row(std::uint32_t key)
{
    return static_cast<std::size_t>((key * SHAPE_HASH) >> (32 - SHAPE_ROW_BITS));
}

namespace number_shapes_detail {

constexpr NumberShape make_shape(ShapeCounts counts)
{
    NumberShape shape{};
    const int length = shape_length(counts);
    const int digits_start = int{counts.negative};
    const int point = digits_start + counts.integer_digits; // the length when there is none
    for (int i = 0; i < SHAPE_BYTES; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (i > length) {
            shape.low[at] = 0;
            shape.span[at] = 0xFF;
        } else if (i == length) {
            shape.low[at] = '|';
        } else if (i == 0 && counts.negative) {
            shape.low[at] = '-';
        } else if (i == point) {
            shape.low[at] = '.';
        } else {
            shape.low[at] = '0';
            shape.span[at] = 9;
        }
    }
    // The digits' places in the field, most significant first, then the
    // shuffle that puts them at the end of the 16 bytes.
    std::array<int, SHAPE_BYTES> digit_places{};
    int digit_count = 0;
    for (int i = digits_start; i < length; ++i) {
        if (i != point) digit_places[static_cast<std::size_t>(digit_count++)] = i;
    }
    for (int i = 0; i < SHAPE_BYTES; ++i) {
        const int digit = i - (SHAPE_BYTES - digit_count);
        shape.places[static_cast<std::size_t>(i)] =
            digit < 0 ? 0x80 : static_cast<unsigned char>(digit_places[static_cast<std::size_t>(digit)]);
    }
    const double power = POWERS_OF_TEN[counts.decimals];
    shape.divisor = {counts.negative ? -power : power, counts.negative ? -power : power};
    return shape;
}

// Calls `take` with every shape's counts.
template <class Take>
constexpr void for_each_shape(Take take)
{
    for (const bool negative : {false, true}) {
        for (int integer_digits = 1; integer_digits <= 7; ++integer_digits) {
            for (int decimals = 0; decimals <= 7; ++decimals) {
                const ShapeCounts counts{negative, integer_digits, decimals};
                if (shape_length(counts) < SHAPE_BYTES) take(counts);
            }
        }
    }
}

// Whether no two shapes share a row.
constexpr bool shapes_have_rows_of_their_own()
{
    std::array<bool, std::size_t{1} << SHAPE_ROW_BITS> taken{};
    bool distinct = true;
    for_each_shape([&](ShapeCounts counts) {
        const std::size_t row = shape_row(shape_key(counts));
        distinct = distinct && !taken[row];
        taken[row] = true;
    });
    return distinct;
}
static_assert(shapes_have_rows_of_their_own(), "two number shapes share a row: search SHAPE_HASH again");

} // namespace number_shapes_detail

// A table of rows by shape_row of a key: every shape's row, made by
// `make` from its counts, at its key's row; the rows no shape has hold the
// first shape's, which like any shape's takes only text of its own form.
template <class Row>
using ShapeRows = std::array<Row, std::size_t{1} << SHAPE_ROW_BITS>;

template <class Row, class Make>
constexpr ShapeRows<Row> rows_by_key(Make make)
{
    ShapeRows<Row> rows{};
    const Row first = make(ShapeCounts{false, 1, 0});
    for (Row& row : rows) row = first;
    number_shapes_detail::for_each_shape(
        [&](ShapeCounts counts) { rows[shape_row(shape_key(counts))] = make(counts); });
    return rows;
}

// The rows, by shape_row of a key.
inline constexpr ShapeRows<NumberShape> NUMBER_SHAPES = rows_by_key<NumberShape>(number_shapes_detail::make_shape);

} // namespace kernels

#endif
