// A line's five numbers converted together with SSE2, which has no byte
// shuffle: each field's 16 bytes give its shape's row (reload_shapes.h)
// by the key AVX2's give (number_shapes.h), and are tested against the
// row's ranges; a second load, placed by the row, puts the digits around byte
// 8, and the row's mask keeps them. Two fields share the combination's
// later steps (the right ascension with the declination, the J magnitude
// with the H one, the K magnitude with itself) and one division. Included
// by sse2.h.
#ifndef STARSIFT_KERNELS_SSE2_NUMBERS_H
#define STARSIFT_KERNELS_SSE2_NUMBERS_H

#include "scan/kernels/common.h"
#include "scan/kernels/reload_shapes.h"

#include <emmintrin.h>

#include <array>
#include <cstdint>

namespace kernels::sse2_numbers {

// The vectors the conversion compares and multiplies with, read from
// memory where they are used (as avx2_constants.h says why).
struct alignas(16) Constants {
    std::array<std::uint16_t, 8> tens;         // 10 * 256 + 1 in each 16-bit lane
    std::array<std::uint16_t, 8> hundreds;     // 100, 1
    std::array<std::uint16_t, 8> myriads;      // 10000, 1
    std::array<std::uint64_t, 2> ten_millions; // RELOAD_DIVISOR's value as an integer in each 64-bit lane
    std::array<std::uint64_t, 2> two_52;       // the bits of the double 2^52 in each 64-bit lane
};

inline constexpr Constants CONSTANTS{
    .tens = repeated<std::uint16_t, 8>(10 * 256 + 1, 10 * 256 + 1),
    .hundreds = repeated<std::uint16_t, 8>(100, 1),
    .myriads = repeated<std::uint16_t, 8>(10000, 1),
    .ten_millions = repeated<std::uint64_t, 2>(10000000, 10000000),
    .two_52 = repeated<std::uint64_t, 2>(0x4330000000000000, 0x4330000000000000),
};
static_assert(RELOAD_DIVISOR == 10000000.0);
static_assert(SEPARATOR == 0x7C, "the key's masks are bits of the separator");

// CONSTANTS, read where each vector is used (kernels::unseen).
[[gnu::always_inline]] inline const Constants* constants() { return unseen(&CONSTANTS); }

template <class Lanes>
[[gnu::always_inline]] inline __m128i vector(const Lanes& lanes)
{
    return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes.data()));
}

[[gnu::always_inline]] inline __m128i load16(const void* bytes)
{
    return _mm_loadu_si128(static_cast<const __m128i*>(bytes));
}

// One field's digit values (bytes 0 to 7 the integer's, right-aligned;
// bytes 9 to 15 the decimals', left-aligned; zeros elsewhere), and its
// row.
struct FieldDigits {
    __m128i digits;
    const ReloadShape* row;
};

// The field at `field`: 16 bytes readable there and RELOAD_BEFORE before.
// Its bytes' excesses over its row's ranges are ORed into *excess, which
// stays zero while every field fits.
[[gnu::always_inline]] inline FieldDigits field_digits(const char* field, __m128i* excess)
{
    const __m128i bytes = load16(field);
    // Up to a field's separator its bytes are digits (0x30 to 0x39), '-'
    // (0x2D), '.' (0x2E) and the separator '|' (0x7C): bit 6 is set in the
    // separator alone, bit 4 in the digits and the separator. Shifted to
    // each byte's top they give the key's two masks, for a field of a
    // shape exactly; what they give for other text, the ranges refuse.
    const __m128i bit_6_high = _mm_slli_epi16(bytes, 1);
    const auto separators = static_cast<std::uint32_t>(_mm_movemask_epi8(bit_6_high));
    const auto from_zero = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_slli_epi16(bit_6_high, 2)));
    // The first separator and every bit below it, less the bytes below
    // '0': the shape's key (number_shapes.h).
    const std::uint32_t through_separator = separators ^ (separators - 1);
    const ReloadShape* const row = &RELOAD_SHAPES[shape_row(through_separator & from_zero)];
    *excess = _mm_or_si128(*excess, _mm_subs_epu8(_mm_sub_epi8(bytes, vector(row->low)), vector(row->span)));
    // The ranges make the kept bytes digits, whose low four bits are their values.
    const __m128i digits = _mm_and_si128(load16(field + row->reload), vector(row->digits));
    return FieldDigits{digits, row};
}

// The values of the digit pairs of `digits` (byte 2i the tens, 2i + 1 the
// units), in 16-bit lanes: a lane, tens + 256 * units, times 10 * 256 + 1
// is 256 * (10 * tens + units) + tens modulo 2^16 (the units' 10 * 2^16
// drops out), so its upper byte is the pair's value. pmaddubsw, which
// would do it in one step, is SSSE3's.
[[gnu::always_inline]] inline __m128i pairs_of(__m128i digits, const Constants& c)
{
    return _mm_srli_epi16(_mm_mullo_epi16(digits, vector(c.tens)), 8);
}

// The two fields' groups of eight digits as doubles, one field to each
// 64-bit lane: their pairs, quads by a multiply-add each, the quads of
// both packed into one register and combined into the groups of eight
// (the first's integer and decimals in 32-bit lanes 0 and 1, the
// second's in 2 and 3), then each integer group times 10^7 plus the
// decimals' in 64 bits, below 2^52, and made a double exactly by
// placing it in the mantissa of 2^52, which is then taken off.
[[gnu::always_inline]] inline __m128d pair_values(__m128i first, __m128i second, const Constants& c)
{
    const __m128i first_quads = _mm_madd_epi16(pairs_of(first, c), vector(c.hundreds));
    const __m128i second_quads = _mm_madd_epi16(pairs_of(second, c), vector(c.hundreds));
    const __m128i eights = _mm_madd_epi16(_mm_packs_epi32(first_quads, second_quads), vector(c.myriads));
    const __m128i integers = _mm_add_epi64(_mm_mul_epu32(eights, vector(c.ten_millions)), _mm_srli_epi64(eights, 32));
    const __m128i two_52_bits = vector(c.two_52);
    return _mm_sub_pd(_mm_castsi128_pd(_mm_or_si128(integers, two_52_bits)), _mm_castsi128_pd(two_52_bits));
}

// The two rows' divisors, one to each 64-bit lane.
[[gnu::always_inline]] inline __m128d divisors(const ReloadShape* first, const ReloadShape* second)
{
    return _mm_loadh_pd(_mm_load_sd(&first->divisor), &second->divisor);
}

// The five fields at `starts` (the right ascension, the declination, the J,
// H and K magnitudes), 16 bytes readable at each and RELOAD_BEFORE before,
// converted into the five doubles at `values` when each is of a shape of
// number_shapes.h. @return whether all five were; *values is not
// meaningful otherwise.
[[gnu::always_inline]] inline bool convert_numbers(const char* const* starts, double* values)
{
    const Constants& c = *constants();
    __m128i excess = _mm_setzero_si128();
    // Pair by pair, each pair's quotients taken by an empty asm before the
    // next pair's loads: left to itself the compiler loads all five fields
    // first and keeps some twenty values on the stack (16 registers).
    const FieldDigits ra = field_digits(starts[0], &excess);
    const FieldDigits dec = field_digits(starts[1], &excess);
    __m128d ra_dec = _mm_div_pd(pair_values(ra.digits, dec.digits, c), divisors(ra.row, dec.row));
    asm("" : "+x"(ra_dec), "+x"(excess));
    const FieldDigits j = field_digits(starts[2], &excess);
    const FieldDigits h = field_digits(starts[3], &excess);
    __m128d j_h = _mm_div_pd(pair_values(j.digits, h.digits, c), divisors(j.row, h.row));
    asm("" : "+x"(j_h), "+x"(excess));
    const FieldDigits k = field_digits(starts[4], &excess);
    __m128d k_value = _mm_div_sd(pair_values(k.digits, k.digits, c), _mm_load_sd(&k.row->divisor));
    // The quotients before the test, from registers (as avx2_numbers.h).
    asm("" : "+x"(ra_dec), "+x"(j_h), "+x"(k_value));
    _mm_storeu_pd(values, ra_dec);
    _mm_storeu_pd(values + 2, j_h);
    _mm_store_sd(values + 4, k_value);
    return _mm_movemask_epi8(_mm_cmpeq_epi8(excess, _mm_setzero_si128())) == 0xFFFF;
}

} // namespace kernels::sse2_numbers

#endif
