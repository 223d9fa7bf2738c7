// The byte kernels with AVX2 and BMI2, for processors that have them
// (Intel since 2013, AMD since 2015): 32 bytes compared at once, a newline
// searched for 128 bytes a step, a line's five numbers converted together
// (convert_numbers) and a fixed-decimals field's digits in one step
// (fixed_decimals_digits), which the narrower variants lack. Compiled by target attributes on each function, not for the whole
// build, so that one program holds them and runs everywhere; the scan takes
// them only where the processor has them (choice.h). Code that calls them
// must carry the same target (STARSIFT_AVX2_TARGET) or be inlined into a
// function that does. Contracts otherwise as in portable.h. Built where
// STARSIFT_HAVE_AVX2_KERNELS (variants_built.h) is 1.
#ifndef STARSIFT_KERNELS_AVX2_H
#define STARSIFT_KERNELS_AVX2_H

#include "scan/kernels/variants_built.h"
#include "sse2.h"

#if STARSIFT_HAVE_AVX2_KERNELS
// The instruction sets the functions below are compiled for.
#define STARSIFT_AVX2_TARGET "avx2,bmi,bmi2"

#include "scan/kernels/common.h"
#include "scan/kernels/x86/avx2_numbers.h"

#include <immintrin.h>

namespace kernels::avx2 {

struct Kernels {
    static constexpr const char* NAME = "avx2";
    static constexpr Variant VARIANT = Variant::AVX2;

    [[gnu::target(STARSIFT_AVX2_TARGET)]] static inline ByteClasses classify_bytes(const char* bytes)
    {
        const avx2_constants::Constants& c = *avx2_constants::constants();
        const __m256i separator = avx2_numbers::wide(c.separators);
        const __m256i highest_end = avx2_numbers::wide(c.text_ends);
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32));
        const std::uint32_t low_separators = bytes_mask(_mm256_cmpeq_epi8(low, separator));
        const std::uint32_t high_separators = bytes_mask(_mm256_cmpeq_epi8(high, separator));
        // A byte at most the highest end is in one of the halves when it is
        // in their least bytes, place by place; those are the ones the
        // minimum with the highest end leaves unchanged.
        const __m256i least = _mm256_min_epu8(low, high);
        const __m256i text_ends = _mm256_cmpeq_epi8(_mm256_min_epu8(least, highest_end), least);
        return {low_separators | (std::uint64_t{high_separators} << 32), _mm256_testz_si256(text_ends, text_ends) == 0};
    }

    // The separators of the 64 bytes at `bytes`, bit i set when byte i is
    // one, whatever else they hold: with windows_may_hold_text_end, what
    // classify_bytes finds, in two steps, so that the scan of a line tests
    // its two windows for a text end at once.
    [[gnu::target(STARSIFT_AVX2_TARGET)]] static inline std::uint64_t separators_of(const char* bytes)
    {
        const __m256i separator = avx2_numbers::wide(avx2_constants::constants()->separators);
        const std::uint32_t low =
            bytes_mask(_mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes)), separator));
        const std::uint32_t high =
            bytes_mask(_mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32)), separator));
        return low | (std::uint64_t{high} << 32);
    }

    // Whether the 64 bytes at `first` or the 64 at `second` may hold the
    // text's end: by the least byte of their places, as classify_bytes.
    [[gnu::target(STARSIFT_AVX2_TARGET)]] static inline bool windows_may_hold_text_end(const char* first,
                                                                                       const char* second)
    {
        const __m256i least = _mm256_min_epu8(_mm256_min_epu8(load32(first), load32(first + 32)),
                                              _mm256_min_epu8(load32(second), load32(second + 32)));
        const __m256i highest_end = avx2_numbers::wide(avx2_constants::constants()->text_ends);
        const __m256i text_ends = _mm256_cmpeq_epi8(_mm256_min_epu8(least, highest_end), least);
        return _mm256_testz_si256(text_ends, text_ends) == 0;
    }

    // The first newline in [from, end), reading no byte outside it; or
    // nullptr. 128 bytes a step, as a catalog line's newline stands 200 or
    // more behind its fields; then 32, then the rest by the C library.
    [[gnu::target(STARSIFT_AVX2_TARGET)]] static inline const char* find_newline(const char* from, const char* end)
    {
        const __m256i newline = avx2_numbers::wide(avx2_constants::constants()->newlines);
        for (; end - from >= 128; from += 128) {
            const __m256i first = newlines_in(from, newline);
            const __m256i second = newlines_in(from + 32, newline);
            const __m256i third = newlines_in(from + 64, newline);
            const __m256i fourth = newlines_in(from + 96, newline);
            const __m256i any = _mm256_or_si256(_mm256_or_si256(first, second), _mm256_or_si256(third, fourth));
            if (_mm256_testz_si256(any, any) != 0) continue;
            const std::uint64_t low = bytes_mask(first) | (std::uint64_t{bytes_mask(second)} << 32);
            if (low != 0) return from + std::countr_zero(low);
            return from + 64 + std::countr_zero(bytes_mask(third) | (std::uint64_t{bytes_mask(fourth)} << 32));
        }
        for (; end - from >= 32; from += 32) {
            const std::uint32_t found = bytes_mask(newlines_in(from, newline));
            if (found != 0) return from + std::countr_zero(found);
        }
        return sse2::Kernels::find_newline(from, end);
    }

    // The digits of a field of fixed decimals: `integer_digits` (1 to 7) of
    // them at `digits`, a point, then DECIMALS (1 to 8) more, as one integer;
    // or -1 where a byte that should be a digit is not one. The 16 bytes at
    // `digits` are read: the digits put in place in one shuffle, all tested
    // at once, then combined by multiply-adds in pairs, quads and halves.
    template <int DECIMALS>
    [[gnu::target(STARSIFT_AVX2_TARGET)]] static inline std::int64_t fixed_decimals_digits(const char* digits,
                                                                                           int integer_digits)
    {
        const __m128i values =
            _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(digits)), _mm_set1_epi8('0'));
        const __m128i placed =
            _mm_shuffle_epi8(values, _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                                         DIGIT_PLACES<DECIMALS>[static_cast<std::size_t>(integer_digits)].data())));
        // Bytes left out are zeros; a digit's value is at most 9 (a byte
        // below '0' wraps above it).
        const __m128i nine = _mm_set1_epi8(9);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(placed, nine), nine)) != 0xFFFF) return -1;
        const __m128i pairs =
            _mm_maddubs_epi16(placed, _mm_setr_epi8(10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1));
        const __m128i quads = _mm_madd_epi16(pairs, _mm_setr_epi16(100, 1, 100, 1, 100, 1, 100, 1));
        const __m128i halves =
            _mm_madd_epi16(_mm_packus_epi32(quads, quads), _mm_setr_epi16(10000, 1, 10000, 1, 10000, 1, 10000, 1));
        const auto both = static_cast<std::uint64_t>(_mm_cvtsi128_si64(halves));
        return static_cast<std::int64_t>((both & 0xFFFFFFFF) * 100000000 + (both >> 32));
    }

    // A line's five number fields at once: see avx2_numbers.h. The one
    // function of its kind; a variant without it converts field by field.
    [[gnu::target(STARSIFT_AVX2_TARGET)]] static inline bool convert_numbers(const char* const* starts, double* values)
    {
        return avx2_numbers::convert_numbers(starts, values);
    }

    // The digit conversions of a word gain nothing from wider registers:
    // one field's digits fill an SSE2 register's half.
    [[gnu::always_inline]] static std::uint64_t eight_digits_value(std::uint64_t digits)
    {
        return sse2::Kernels::eight_digits_value(digits);
    }

    [[gnu::always_inline]] static double eight_digits_double(std::uint64_t digits)
    {
        return sse2::Kernels::eight_digits_double(digits);
    }

    [[gnu::always_inline]] static double sixteen_digits_double(std::uint64_t first, std::uint64_t last)
    {
        return sse2::Kernels::sixteen_digits_double(first, last);
    }

  private:
    [[gnu::target(STARSIFT_AVX2_TARGET)]] static inline __m256i load32(const char* bytes)
    {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    }

    // 0xFF in each byte of the 32 at `bytes` that is a newline, `newline`
    // being one in each byte.
    [[gnu::target(STARSIFT_AVX2_TARGET)]] static inline __m256i newlines_in(const char* bytes, __m256i newline)
    {
        return _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes)), newline);
    }

    // The high bit of each byte of `flags`, byte 0 in bit 0.
    [[gnu::target(STARSIFT_AVX2_TARGET)]] static inline std::uint32_t bytes_mask(__m256i flags)
    {
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(flags));
    }
};

} // namespace kernels::avx2

#endif

#endif
