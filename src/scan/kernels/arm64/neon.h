// The byte kernels with NEON, which every AArch64 processor has (Apple
// silicon, arm64 servers): 16 bytes compared at once, the compares'
// results narrowed into bit masks by pairwise adds, a line's five numbers
// converted together (convert_numbers, neon_numbers.h, as the x86 AVX2
// kernels do), and a fixed-decimals field's digits put in place by one
// table lookup and combined by widening multiplies (fixed_decimals_digits)
// for the lines whose numbers are not all of those shapes. The digit
// conversions of a word stay in 64-bit arithmetic: AArch64's multiply-adds
// do them in fewer instructions than a trip through the vector registers
// would. Contracts as in portable.h. Built where
// STARSIFT_HAVE_NEON_KERNELS (variants_built.h) is 1.
#ifndef STARSIFT_KERNELS_NEON_H
#define STARSIFT_KERNELS_NEON_H

#include "scan/kernels/variants_built.h"

#if STARSIFT_HAVE_NEON_KERNELS

#include "scan/kernels/arm64/neon_numbers.h"
#include "scan/kernels/common.h"
#include "scan/kernels/portable.h"

#include <arm_neon.h>

namespace kernels::neon {

struct Kernels {
    static constexpr const char* NAME = "neon";
    static constexpr Variant VARIANT = Variant::NEON;

    [[gnu::always_inline]] static ByteClasses classify_bytes(const char* bytes)
    {
        const uint8x16_t first = load(bytes);
        const uint8x16_t second = load(bytes + 16);
        const uint8x16_t third = load(bytes + 32);
        const uint8x16_t fourth = load(bytes + 48);
        const uint8x16_t separator = vdupq_n_u8(static_cast<unsigned char>(SEPARATOR));
        const std::uint64_t separators = bytes_mask(vceqq_u8(first, separator), vceqq_u8(second, separator),
                                                    vceqq_u8(third, separator), vceqq_u8(fourth, separator));
        // Some byte is at most the highest end when the least of all is.
        const uint8x16_t least = vminq_u8(vminq_u8(first, second), vminq_u8(third, fourth));
        return {separators, vminvq_u8(least) <= HIGHEST_TEXT_END};
    }

    // The first newline in [from, end), reading no byte outside it; or
    // nullptr. 64 bytes a step, each passed by its least byte and compared
    // with newlines only where that shows it may hold one (a tab or a NUL
    // there is passed by the compare); then 16, then the rest by the C
    // library.
    [[gnu::always_inline]] static const char* find_newline(const char* from, const char* end)
    {
        const uint8x16_t newline = vdupq_n_u8('\n');
        for (; end - from >= 64; from += 64) {
            if (vminvq_u8(least_of_step(from)) > HIGHEST_TEXT_END) continue;
            const std::uint64_t found =
                bytes_mask(vceqq_u8(load(from), newline), vceqq_u8(load(from + 16), newline),
                           vceqq_u8(load(from + 32), newline), vceqq_u8(load(from + 48), newline));
            if (found != 0) return from + std::countr_zero(found);
        }
        for (; end - from >= 16; from += 16) {
            const std::uint64_t found = nibble_mask(vceqq_u8(load(from), newline));
            if (found != 0) return from + std::countr_zero(found) / 4;
        }
        return portable::Kernels::find_newline(from, end);
    }

    // As find_newline, where the 64 bytes before `from` are a window that
    // holds no byte at most HIGHEST_TEXT_END, as the line scans call it. A
    // catalog line's newline stands 200 bytes or more behind its windows,
    // so the first 192 are passed in one step by their least byte. NEON
    // reads any address alike: no boundary is sought.
    [[gnu::always_inline]] static const char* find_newline_behind_window(const char* from, const char* end)
    {
        if (end - from >= 192) {
            const uint8x16_t least =
                vminq_u8(vminq_u8(least_of_step(from), least_of_step(from + 64)), least_of_step(from + 128));
            if (vminvq_u8(least) > HIGHEST_TEXT_END) from += 192;
        }
        return find_newline(from, end);
    }

    // The five number fields at `starts` into the five doubles at `values`
    // when each is of a shape of number_shapes.h (16 bytes readable at
    // each). @return whether all five were; *values is not meaningful
    // otherwise.
    [[gnu::always_inline]] static bool convert_numbers(const char* const* starts, double* values)
    {
        return neon_numbers::convert_numbers(starts, values);
    }

    // The digits of a field of fixed decimals: `integer_digits` (1 to 7) of
    // them at `digits`, a point, then DECIMALS (1 to 8) more, as one integer;
    // or -1 where a byte that should be a digit is not one. The 16 bytes at
    // `digits` are read: the digits put in place by one table lookup, all
    // tested at once, then combined by widening multiplies and pairwise adds
    // into pairs, quads and halves.
    template <int DECIMALS>
    [[gnu::always_inline]] static std::int64_t fixed_decimals_digits(const char* digits, int integer_digits)
    {
        const uint8x16_t values = vsubq_u8(load(digits), vdupq_n_u8('0'));
        const uint8x16_t places = vreinterpretq_u8_s8(vld1q_s8(reinterpret_cast<const std::int8_t*>(
            DIGIT_PLACES<DECIMALS>[static_cast<std::size_t>(integer_digits)].data())));
        // An index out of the table's range (0x80) gives a zero byte.
        const uint8x16_t placed = vqtbl1q_u8(values, places);
        // A digit's value is at most 9 (a byte below '0' wraps above it).
        if (vmaxvq_u8(placed) > 9) return -1;
        const uint8x16_t ten_one = vreinterpretq_u8_u16(vdupq_n_u16(0x010A)); // 10, 1, 10, 1, ...
        const uint16x8_t pairs =
            vpaddq_u16(vmull_u8(vget_low_u8(placed), vget_low_u8(ten_one)), vmull_high_u8(placed, ten_one));
        const uint16x8_t hundred_one = vreinterpretq_u16_u32(vdupq_n_u32(0x00010064)); // 100, 1, ...
        const uint32x4_t quads =
            vpaddq_u32(vmull_u16(vget_low_u16(pairs), vget_low_u16(hundred_one)), vmull_high_u16(pairs, hundred_one));
        const uint32x4_t ten_thousand_one = vreinterpretq_u32_u64(vdupq_n_u64(0x0000000100002710ULL));
        const uint64x2_t halves = vpaddq_u64(vmull_u32(vget_low_u32(quads), vget_low_u32(ten_thousand_one)),
                                             vmull_high_u32(quads, ten_thousand_one));
        return static_cast<std::int64_t>(vgetq_lane_u64(halves, 0) * 100000000 + vgetq_lane_u64(halves, 1));
    }

    [[gnu::always_inline]] static std::uint64_t eight_digits_value(std::uint64_t digits)
    {
        return portable::Kernels::eight_digits_value(digits);
    }

    [[gnu::always_inline]] static double eight_digits_double(std::uint64_t digits)
    {
        return portable::Kernels::eight_digits_double(digits);
    }

    [[gnu::always_inline]] static double sixteen_digits_double(std::uint64_t first, std::uint64_t last)
    {
        return portable::Kernels::sixteen_digits_double(first, last);
    }

  private:
    [[gnu::always_inline]] static uint8x16_t load(const char* bytes)
    {
        return vld1q_u8(reinterpret_cast<const std::uint8_t*>(bytes));
    }

    // The least byte of each place of the four 16-byte blocks at `step`.
    [[gnu::always_inline]] static uint8x16_t least_of_step(const char* step)
    {
        return vminq_u8(vminq_u8(load(step), load(step + 16)), vminq_u8(load(step + 32), load(step + 48)));
    }

    // Bit i set when byte i of the 64 in four compares' results (0xFF or 0)
    // is set: each byte keeps its bit of its place in 8, and three rounds of
    // pairwise adds gather 8 bytes into one.
    [[gnu::always_inline]] static std::uint64_t bytes_mask(uint8x16_t first, uint8x16_t second, uint8x16_t third,
                                                           uint8x16_t fourth)
    {
        const uint8x16_t place_bits = vreinterpretq_u8_u64(vdupq_n_u64(0x8040201008040201ULL));
        const uint8x16_t halves = vpaddq_u8(vandq_u8(first, place_bits), vandq_u8(second, place_bits));
        const uint8x16_t other_halves = vpaddq_u8(vandq_u8(third, place_bits), vandq_u8(fourth, place_bits));
        const uint8x16_t quarters = vpaddq_u8(halves, other_halves);
        return vgetq_lane_u64(vreinterpretq_u64_u8(vpaddq_u8(quarters, quarters)), 0);
    }

    // Four bits for each of the 16 bytes of a compare's result, byte 0 in
    // bits 0 to 3: the shift and narrowing keep one half of each byte.
    [[gnu::always_inline]] static std::uint64_t nibble_mask(uint8x16_t flags)
    {
        return vget_lane_u64(vreinterpret_u64_u8(vshrn_n_u16(vreinterpretq_u16_u8(flags), 4)), 0);
    }
};

} // namespace kernels::neon

#endif

#endif
