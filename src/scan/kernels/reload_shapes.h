// The shapes of number_shapes.h in rows for kernels without a byte
// shuffle (SSE2): the same byte ranges at the same rows, found by the same
// key, and instead of the shuffle a second load of the field's bytes that
// puts its point (or, without one, its separator) at byte 8. The integer
// digits then stand right-aligned in bytes 0 to 7 and the decimals left-
// aligned from byte 9 on, whatever the shape; a mask keeps the low four
// bits of those, a digit's value, and zeros the rest, which leaves two
// groups of eight digits, the integer and the decimals padded with zeros
// to seven behind a 0.
//
// Why the value is strtod's: the groups, H (at most 7 digits) and L (at
// most 8), make N = H * 10^7 + L = digits * 10^(7 - decimals), at most 14
// digits, below 2^53; so N, H * 10^7 and the divisor 10^7 are exact
// doubles, and N / 10^7 is the field's exact decimal value rounded once,
// correctly, as strtod does. The divisor carries the sign: -N / 10^7 is
// the negated quotient, -0 for a zero, as strtod gives for "-0".
#ifndef STARSIFT_KERNELS_RELOAD_SHAPES_H
#define STARSIFT_KERNELS_RELOAD_SHAPES_H

#include "scan/kernels/number_shapes.h"

#include <array>
#include <cstdint>

namespace kernels {

// Where the second load puts the point, and the divisor of every shape.
constexpr int RELOAD_POINT = 8;
constexpr double RELOAD_DIVISOR = 1e7;

// One shape's row, a cache line like NumberShape's.
struct alignas(64) ReloadShape {
    // As NumberShape's: byte i of the field lies in [low[i], low[i] + span[i]].
    std::array<unsigned char, SHAPE_BYTES> low;
    std::array<unsigned char, SHAPE_BYTES> span;
    // 0x0F at the digits' places of the 16 bytes loaded at the field's
    // start + `reload` ('0' to '9' are 0x30 to 0x39), 0 elsewhere.
    std::array<unsigned char, SHAPE_BYTES> digits;
    // ±RELOAD_DIVISOR, the shape's sign.
    double divisor;
    // From the field's first byte to the second load's: the point's place
    // less RELOAD_POINT, so -7 to 0 (the load may start before the field).
    std::int8_t reload;
};
static_assert(sizeof(ReloadShape) == 64);

// The most bytes the second load starts before a field's first.
constexpr int RELOAD_BEFORE = RELOAD_POINT - 1;

namespace reload_shapes_detail {

constexpr ReloadShape make_reload_shape(ShapeCounts counts)
{
    const NumberShape shape = number_shapes_detail::make_shape(counts);
    ReloadShape row{};
    row.low = shape.low;
    row.span = shape.span;
    for (int i = 0; i < SHAPE_BYTES; ++i) {
        const bool integer_digit = i >= RELOAD_POINT - counts.integer_digits && i < RELOAD_POINT;
        const bool decimal = i > RELOAD_POINT && i <= RELOAD_POINT + counts.decimals;
        row.digits[static_cast<std::size_t>(i)] = integer_digit || decimal ? 0x0F : 0;
    }
    row.divisor = counts.negative ? -RELOAD_DIVISOR : RELOAD_DIVISOR;
    row.reload = static_cast<std::int8_t>(int{counts.negative} + counts.integer_digits - RELOAD_POINT);
    return row;
}

} // namespace reload_shapes_detail

// The rows, by shape_row of a key, at the rows of NUMBER_SHAPES.
inline constexpr ShapeRows<ReloadShape> RELOAD_SHAPES =
    rows_by_key<ReloadShape>(reload_shapes_detail::make_reload_shape);

} // namespace kernels

#endif
