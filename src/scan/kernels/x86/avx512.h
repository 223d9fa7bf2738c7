// The byte kernels with AVX-512BW (Intel since 2017, AMD since 2022): the
// 64 bytes of a window compared in one instruction, straight into bit
// masks. Compiled by target attributes, as avx2.h's, which they build on.
// Contracts as in portable.h. Built where STARSIFT_HAVE_AVX512_KERNELS
// (variants_built.h) is 1.
#ifndef STARSIFT_KERNELS_AVX512_H
#define STARSIFT_KERNELS_AVX512_H

#include "avx2.h"
#include "scan/kernels/variants_built.h"

#if STARSIFT_HAVE_AVX512_KERNELS
// The instruction sets the functions below are compiled for: AVX-512BW's
// byte compares need its foundation, and the rest is AVX2's.
#define STARSIFT_AVX512_TARGET "avx512f,avx512bw," STARSIFT_AVX2_TARGET

#include "scan/kernels/common.h"

#include <immintrin.h>

namespace kernels::avx512 {

struct Kernels {
    static constexpr const char* NAME = "avx512";
    static constexpr Variant VARIANT = Variant::AVX512;

    [[gnu::target(STARSIFT_AVX512_TARGET)]] static inline ByteClasses classify_bytes(const char* bytes)
    {
        const __m512i block = _mm512_loadu_si512(bytes);
        const __mmask64 separators = _mm512_cmpeq_epi8_mask(block, _mm512_set1_epi8(SEPARATOR));
        const __mmask64 text_ends =
            _mm512_cmple_epu8_mask(block, _mm512_set1_epi8(static_cast<char>(HIGHEST_TEXT_END)));
        return {separators, text_ends != 0};
    }

    [[gnu::target(STARSIFT_AVX512_TARGET)]] static inline const char* find_newline(const char* from, const char* end)
    {
        const __m512i newline = _mm512_set1_epi8('\n');
        for (; end - from >= 64; from += 64) {
            const __mmask64 found = _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(from), newline);
            if (found != 0) return from + std::countr_zero(found);
        }
        return sse2::Kernels::find_newline(from, end);
    }

    // As avx2.h's: one field's digits fill half an SSE register.
    template <int DECIMALS>
    [[gnu::target(STARSIFT_AVX512_TARGET)]] static inline std::int64_t fixed_decimals_digits(const char* digits,
                                                                                             int integer_digits)
    {
        return avx2::Kernels::fixed_decimals_digits<DECIMALS>(digits, integer_digits);
    }

    // As avx2.h's: the numbers' registers are half as wide as a window's.
    [[gnu::target(STARSIFT_AVX512_TARGET)]] static inline bool convert_numbers(const char* const* starts,
                                                                               double* values)
    {
        return avx2::Kernels::convert_numbers(starts, values);
    }

    [[gnu::always_inline]] static std::uint64_t eight_digits_value(std::uint64_t digits)
    {
        return avx2::Kernels::eight_digits_value(digits);
    }

    [[gnu::always_inline]] static double eight_digits_double(std::uint64_t digits)
    {
        return avx2::Kernels::eight_digits_double(digits);
    }

    [[gnu::always_inline]] static double sixteen_digits_double(std::uint64_t first, std::uint64_t last)
    {
        return avx2::Kernels::sixteen_digits_double(first, last);
    }
};

} // namespace kernels::avx512

#endif

#endif
