// A line's five numbers converted together with NEON: each field's 16
// bytes give two byte masks (the separators, the bytes from '0' on), which
// pairwise adds gather for all five at once; their 16-bit lanes give each
// field's shape row (number_shapes.h), whose ranges test the bytes and
// whose table lookup (tbl) puts the digits in place. The digits of two
// fields share each step of the combination: a multiply and a pairwise add
// make the pairs of both in one register, widening multiplies and pairwise
// adds the quads, the eights and the values, and one division of two
// float64 lanes their quotients. AArch64's baseline has no dot product, so
// none is used. Included by neon.h.
#ifndef STARSIFT_KERNELS_NEON_NUMBERS_H
#define STARSIFT_KERNELS_NEON_NUMBERS_H

#include "scan/kernels/number_shapes.h"

#include <arm_neon.h>

namespace kernels::neon_numbers {

[[gnu::always_inline]] inline uint8x16_t load16(const void* bytes)
{
    return vld1q_u8(static_cast<const std::uint8_t*>(bytes));
}

// Each byte's bit of its place in 8 (0x01 to 0x80) where a compare's
// result is set: pairwise adds of eight such bytes give their mask.
[[gnu::always_inline]] inline uint8x16_t place_bits(uint8x16_t flags)
{
    return vandq_u8(flags, vreinterpretq_u8_u64(vdupq_n_u64(0x8040201008040201ULL)));
}

// A field's 16 bytes and the two masks that find its row, as place bits.
struct FieldBytes {
    uint8x16_t bytes;
    uint8x16_t separators;
    uint8x16_t from_zero; // the bytes not below '0'
};

[[gnu::always_inline]] inline FieldBytes field_bytes(const char* field)
{
    const uint8x16_t bytes = load16(field);
    return {bytes, place_bits(vceqq_u8(bytes, vdupq_n_u8('|'))), place_bits(vcgeq_u8(bytes, vdupq_n_u8('0')))};
}

// The row of the field whose 16-bit masks are `separators` and `from_zero`
// (bit i: byte i): the first separator and every bit below it, less the
// bytes below '0'. A field with no separator in its 16 bytes may have any
// row, as its ranges refuse it.
[[gnu::always_inline]] inline const NumberShape& shape_for(std::uint32_t separators, std::uint32_t from_zero)
{
    return NUMBER_SHAPES[shape_row((separators ^ (separators - 1)) & from_zero & 0xFFFF)];
}

// What a field's row makes of its bytes: the digits' values in place, the
// most significant first, and 0xFF for each byte outside its range.
struct PlacedDigits {
    uint8x16_t digits;
    uint8x16_t misfits;
};

[[gnu::always_inline]] inline PlacedDigits placed_digits(uint8x16_t bytes, const NumberShape& shape)
{
    const uint8x16_t differences = vsubq_u8(bytes, load16(shape.low.data()));
    // An index of 0x80 gives a zero byte.
    return {vqtbl1q_u8(differences, load16(shape.places.data())), vcgtq_u8(differences, load16(shape.span.data()))};
}

// The sixteen digits of `first` and of `second` (0 to 9 each, the most
// significant first, at most 14 not zero) as two integers, in 64-bit lanes
// 0 and 1. Each step keeps both fields in one register: the pairs in
// bytes (at most 99), the quads in 16 bits, the eights in 32.
[[gnu::always_inline]] inline uint64x2_t two_values(uint8x16_t first, uint8x16_t second)
{
    const uint8x16_t ten_one = vreinterpretq_u8_u16(vdupq_n_u16(0x010A)); // 10, 1, 10, 1, ...
    const uint8x16_t pairs = vpaddq_u8(vmulq_u8(first, ten_one), vmulq_u8(second, ten_one));
    const uint8x16_t hundred_one = vreinterpretq_u8_u16(vdupq_n_u16(0x0164)); // 100, 1, ...
    const uint16x8_t quads =
        vpaddq_u16(vmull_u8(vget_low_u8(pairs), vget_low_u8(hundred_one)), vmull_high_u8(pairs, hundred_one));
    const uint16x8_t ten_thousand_one = vreinterpretq_u16_u32(vdupq_n_u32(0x00012710)); // 10^4, 1, ...
    const uint32x4_t eights = vpaddq_u32(vmull_u16(vget_low_u16(quads), vget_low_u16(ten_thousand_one)),
                                         vmull_high_u16(quads, ten_thousand_one));
    const uint32x4_t hundred_million_one = vreinterpretq_u32_u64(vdupq_n_u64(0x0000000105F5E100ULL)); // 10^8, 1
    return vpaddq_u64(vmull_u32(vget_low_u32(eights), vget_low_u32(hundred_million_one)),
                      vmull_high_u32(eights, hundred_million_one));
}

// The same for one field, in 64-bit lane 0: each step on the half that
// holds it.
[[gnu::always_inline]] inline uint64x2_t one_value(uint8x16_t digits)
{
    const uint8x16_t ten_one = vreinterpretq_u8_u16(vdupq_n_u16(0x010A));
    const uint8x16_t products = vmulq_u8(digits, ten_one);
    const uint8x16_t pairs = vpaddq_u8(products, products);
    const uint16x8_t quad_products = vmull_u8(vget_low_u8(pairs), vreinterpret_u8_u16(vdup_n_u16(0x0164)));
    const uint16x8_t quads = vpaddq_u16(quad_products, quad_products);
    const uint32x4_t eight_products = vmull_u16(vget_low_u16(quads), vreinterpret_u16_u32(vdup_n_u32(0x00012710)));
    const uint32x4_t eights = vpaddq_u32(eight_products, eight_products);
    const uint64x2_t value_products =
        vmull_u32(vget_low_u32(eights), vreinterpret_u32_u64(vdup_n_u64(0x0000000105F5E100ULL)));
    return vpaddq_u64(value_products, value_products);
}

// The quotients of two integers below 2^53 (exact as doubles) by the
// divisors of their rows, each rounded once.
[[gnu::always_inline]] inline float64x2_t two_quotients(uint64x2_t values, const NumberShape& first,
                                                        const NumberShape& second)
{
    const float64x2_t divisors = vld1q_lane_f64(&second.divisor[1], vld1q_f64(first.divisor.data()), 1);
    return vdivq_f64(vcvtq_f64_u64(values), divisors);
}

// The five fields at `starts` (the right ascension, the declination, the J,
// H and K magnitudes), 16 bytes readable at each, converted into the five
// doubles at `values` when each is of a shape of number_shapes.h.
// @return whether all five were; *values is not meaningful otherwise.
[[gnu::always_inline]] inline bool convert_numbers(const char* const* starts, double* values)
{
    const FieldBytes ra = field_bytes(starts[0]);
    const FieldBytes dec = field_bytes(starts[1]);
    const FieldBytes j = field_bytes(starts[2]);
    const FieldBytes h = field_bytes(starts[3]);
    const FieldBytes k = field_bytes(starts[4]);
    // Three rounds of pairwise adds: the 16-bit masks of the first four
    // fields, their separators in 64-bit lane 0 and the bytes from '0' in
    // lane 1; the K magnitude's both in 32-bit lane 0.
    const uint8x16_t separators =
        vpaddq_u8(vpaddq_u8(ra.separators, dec.separators), vpaddq_u8(j.separators, h.separators));
    const uint8x16_t from_zero = vpaddq_u8(vpaddq_u8(ra.from_zero, dec.from_zero), vpaddq_u8(j.from_zero, h.from_zero));
    const uint64x2_t masks = vreinterpretq_u64_u8(vpaddq_u8(separators, from_zero));
    const uint8x16_t k_pairs = vpaddq_u8(k.separators, k.from_zero);
    const uint8x16_t k_quads = vpaddq_u8(k_pairs, k_pairs);
    const std::uint32_t k_masks = vgetq_lane_u32(vreinterpretq_u32_u8(vpaddq_u8(k_quads, k_quads)), 0);
    const std::uint64_t all_separators = vgetq_lane_u64(masks, 0);
    const std::uint64_t all_from_zero = vgetq_lane_u64(masks, 1);
    const auto lane = [](std::uint64_t masks_of_four, int field) {
        return static_cast<std::uint32_t>(masks_of_four >> (16 * field));
    };
    const NumberShape& ra_shape = shape_for(lane(all_separators, 0), lane(all_from_zero, 0));
    const NumberShape& dec_shape = shape_for(lane(all_separators, 1), lane(all_from_zero, 1));
    const NumberShape& j_shape = shape_for(lane(all_separators, 2), lane(all_from_zero, 2));
    const NumberShape& h_shape = shape_for(lane(all_separators, 3), lane(all_from_zero, 3));
    const NumberShape& k_shape = shape_for(k_masks & 0xFFFF, k_masks >> 16);
    const PlacedDigits ra_digits = placed_digits(ra.bytes, ra_shape);
    const PlacedDigits dec_digits = placed_digits(dec.bytes, dec_shape);
    const PlacedDigits j_digits = placed_digits(j.bytes, j_shape);
    const PlacedDigits h_digits = placed_digits(h.bytes, h_shape);
    const PlacedDigits k_digits = placed_digits(k.bytes, k_shape);
    const uint8x16_t misfits = vorrq_u8(
        vorrq_u8(vorrq_u8(ra_digits.misfits, dec_digits.misfits), vorrq_u8(j_digits.misfits, h_digits.misfits)),
        k_digits.misfits);
    const float64x2_t ra_and_dec = two_quotients(two_values(ra_digits.digits, dec_digits.digits), ra_shape, dec_shape);
    const float64x2_t j_and_h = two_quotients(two_values(j_digits.digits, h_digits.digits), j_shape, h_shape);
    const double k_value = static_cast<double>(vgetq_lane_u64(one_value(k_digits.digits), 0)) / k_shape.divisor[0];
    vst1q_f64(values, ra_and_dec);
    vst1q_f64(values + 2, j_and_h);
    values[4] = k_value;
    return vmaxvq_u32(vreinterpretq_u32_u8(misfits)) == 0;
}

} // namespace kernels::neon_numbers

#endif
