// A line's five numbers converted together with AVX2: two fields to a
// 256-bit register, one in each 128-bit half (the right ascension with the
// J magnitude, the declination with the H one), the K magnitude in a
// 128-bit one. Each field's 16 bytes give its shape's row (number_shapes.h)
// from two byte masks, are tested against the row's ranges, shuffled into
// place and combined by multiply-adds; the four quotients of the pairs come
// from one division. Included by avx2.h, whose target it carries.
#ifndef STARSIFT_KERNELS_AVX2_NUMBERS_H
#define STARSIFT_KERNELS_AVX2_NUMBERS_H

#include "scan/kernels/number_shapes.h"
#include "scan/kernels/x86/avx2_constants.h"

#include <immintrin.h>

namespace kernels::avx2_numbers {

using avx2_constants::Constants;

// One of the constants' vectors, whole and in its first 16 bytes.
template <class Lanes>
[[gnu::target(STARSIFT_AVX2_TARGET)]] inline __m256i wide(const Lanes& lanes)
{
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes.data()));
}

template <class Lanes>
[[gnu::target(STARSIFT_AVX2_TARGET)]] inline __m128i narrow(const Lanes& lanes)
{
    return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes.data()));
}

// The row for the field whose bytes' masks are `separators` and
// `below_zero` from its first byte on (bit i: byte i). Bits of other
// fields above the field's own may be there: the row is a guess that its
// ranges confirm or refuse.
[[gnu::target(STARSIFT_AVX2_TARGET)]] inline const NumberShape& shape_for(std::uint32_t separators,
                                                                          std::uint32_t below_zero)
{
    // The first separator and every bit below it (blsmsk).
    const std::uint32_t through_separator = separators ^ (separators - 1);
    return NUMBER_SHAPES[shape_row(through_separator & ~below_zero)];
}

[[gnu::target(STARSIFT_AVX2_TARGET)]] inline __m128i load16(const void* bytes)
{
    return _mm_loadu_si128(static_cast<const __m128i*>(bytes));
}

// The 16 bytes at `low` in the lower half, those at `high` in the upper.
[[gnu::target(STARSIFT_AVX2_TARGET)]] inline __m256i load_halves(const void* low, const void* high)
{
    return _mm256_inserti128_si256(_mm256_castsi128_si256(load16(low)), load16(high), 1);
}

// What one register's fields give: their digit values put in place, one
// field to a half (pair_numbers) or as doubles in 64-bit lane 0
// (one_number), the divisors in 64-bit lanes 0 (and 2, for a pair), and
// 0xFF for each byte that lies in its row's range.
struct PairNumbers {
    __m256i digits;
    __m256d divisors;
    __m256i fitting;
};

struct OneNumber {
    __m128d digits;
    __m128d divisor;
    __m128i fitting;
};

// The integers below 2^52 in the 64-bit lanes of `integers`, as doubles:
// placed in the mantissa of 2^52, which is then taken off (exact).
[[gnu::target(STARSIFT_AVX2_TARGET)]] inline __m256d exact_doubles(__m256i integers, const Constants& c)
{
    const __m256i two_52_bits = wide(c.two_52);
    return _mm256_sub_pd(_mm256_castsi256_pd(_mm256_or_si256(integers, two_52_bits)), _mm256_castsi256_pd(two_52_bits));
}

[[gnu::target(STARSIFT_AVX2_TARGET)]] inline __m128d exact_doubles(__m128i integers, const Constants& c)
{
    const __m128i two_52_bits = narrow(c.two_52);
    return _mm_sub_pd(_mm_castsi128_pd(_mm_or_si128(integers, two_52_bits)), _mm_castsi128_pd(two_52_bits));
}

// The four fields of two registers of digit values (0 to 9, the most
// significant first, sixteen to a field, a field to each half) as doubles,
// in 64-bit lanes 0 to 3: the first's lower half, the second's, the
// first's upper, the second's. Pairs and quads by multiply-adds in each
// register; then the quads of both packed into one, groups of eight by one
// more multiply-add, and the first eight times 10^8 plus the last, once
// for both registers. Fields hold at most 14 digits here, below 2^52.
[[gnu::target(STARSIFT_AVX2_TARGET)]] inline __m256d four_values(__m256i first, __m256i second, const Constants& c)
{
    const __m256i first_quads = _mm256_madd_epi16(_mm256_maddubs_epi16(first, wide(c.tens)), wide(c.hundreds));
    const __m256i second_quads = _mm256_madd_epi16(_mm256_maddubs_epi16(second, wide(c.tens)), wide(c.hundreds));
    const __m256i eights = _mm256_madd_epi16(_mm256_packus_epi32(first_quads, second_quads), wide(c.myriads));
    return exact_doubles(
        _mm256_add_epi64(_mm256_mul_epu32(eights, wide(c.hundred_millions)), _mm256_srli_epi64(eights, 32)), c);
}

// One field's sixteen digit values as one integer, in 64-bit lane 0 (and
// 1), the same way for one register.
[[gnu::target(STARSIFT_AVX2_TARGET)]] inline __m128i sixteen_digits_value(__m128i digits, const Constants& c)
{
    const __m128i pairs = _mm_maddubs_epi16(digits, narrow(c.tens));
    const __m128i quads = _mm_madd_epi16(pairs, narrow(c.hundreds));
    const __m128i eights = _mm_madd_epi16(_mm_packus_epi32(quads, quads), narrow(c.myriads));
    return _mm_add_epi64(_mm_mul_epu32(eights, narrow(c.hundred_millions)), _mm_srli_epi64(eights, 32));
}

// The fields at `first` and `second`, 16 bytes readable at each.
[[gnu::target(STARSIFT_AVX2_TARGET)]] inline PairNumbers pair_numbers(const char* first, const char* second,
                                                                      const Constants& c)
{
    const __m256i bytes = load_halves(first, second);
    const auto separators =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, wide(c.separators))));
    const auto below_zero = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpgt_epi8(wide(c.zeros), bytes)));
    const NumberShape& first_shape = shape_for(separators, below_zero);
    const NumberShape& second_shape = shape_for(separators >> 16, below_zero >> 16);
    const __m256i span = load_halves(first_shape.span.data(), second_shape.span.data());
    const __m256i differences = _mm256_sub_epi8(bytes, load_halves(first_shape.low.data(), second_shape.low.data()));
    const __m256i fitting = _mm256_cmpeq_epi8(_mm256_max_epu8(differences, span), span);
    const __m256i digits =
        _mm256_shuffle_epi8(differences, load_halves(first_shape.places.data(), second_shape.places.data()));
    const __m256d divisors = _mm256_castsi256_pd(load_halves(first_shape.divisor.data(), second_shape.divisor.data()));
    return PairNumbers{digits, divisors, fitting};
}

// The field at `field`, 16 bytes readable there.
[[gnu::target(STARSIFT_AVX2_TARGET)]] inline OneNumber one_number(const char* field, const Constants& c)
{
    const __m128i bytes = load16(field);
    const auto separators = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, narrow(c.separators))));
    const auto below_zero = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpgt_epi8(narrow(c.zeros), bytes)));
    const NumberShape& shape = shape_for(separators, below_zero);
    const __m128i span = load16(shape.span.data());
    const __m128i differences = _mm_sub_epi8(bytes, load16(shape.low.data()));
    const __m128i fitting = _mm_cmpeq_epi8(_mm_max_epu8(differences, span), span);
    const __m128i digits = _mm_shuffle_epi8(differences, load16(shape.places.data()));
    return OneNumber{exact_doubles(sixteen_digits_value(digits, c), c), _mm_loadu_pd(shape.divisor.data()), fitting};
}

// The five fields at `starts` (the right ascension, the declination, the J,
// H and K magnitudes), 16 bytes readable at each, converted into the five
// doubles at `values` when each is of a shape of number_shapes.h.
// @return whether all five were; *values is not meaningful otherwise.
[[gnu::target(STARSIFT_AVX2_TARGET)]] inline bool convert_numbers(const char* const* starts, double* values)
{
    const Constants& c = *avx2_constants::constants();
    const PairNumbers ra_and_j = pair_numbers(starts[0], starts[2], c);
    const PairNumbers dec_and_h = pair_numbers(starts[1], starts[3], c);
    const OneNumber k = one_number(starts[4], c);
    const __m256i both = _mm256_and_si256(ra_and_j.fitting, dec_and_h.fitting);
    const __m128i all =
        _mm_and_si128(_mm_and_si128(_mm256_castsi256_si128(both), _mm256_extracti128_si256(both, 1)), k.fitting);
    // In row order: ra, dec, j, h (the divisors in lanes 0 and 2 of each pair).
    __m256d quotients = _mm256_div_pd(four_values(ra_and_j.digits, dec_and_h.digits, c),
                                      _mm256_unpacklo_pd(ra_and_j.divisors, dec_and_h.divisors));
    __m128d k_quotient = _mm_div_sd(k.digits, k.divisor);
    // The quotients are wanted before the test, not behind it: left to
    // itself the compiler computes them only where the test passed, and
    // keeps the rows' parts they need meanwhile on the stack (some twenty
    // stores and loads). An empty asm that takes them makes it compute
    // them first, from registers.
    asm("" : "+x"(quotients), "+x"(k_quotient));
    _mm256_storeu_pd(values, quotients);
    _mm_store_sd(values + 4, k_quotient);
    return _mm_testc_si128(all, _mm_set1_epi8(-1)) != 0;
}

} // namespace kernels::avx2_numbers

#endif
