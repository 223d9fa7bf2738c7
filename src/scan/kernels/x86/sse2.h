// The byte kernels with SSE2, which every x86-64 processor has: 16 bytes
// compared at once, digit values combined by multiply-adds. Contracts as in
// portable.h. Built where STARSIFT_HAVE_SSE2_KERNELS (variants_built.h) is 1.
#ifndef STARSIFT_KERNELS_SSE2_H
#define STARSIFT_KERNELS_SSE2_H

#include "scan/kernels/variants_built.h"

#if STARSIFT_HAVE_SSE2_KERNELS

#include "scan/kernels/common.h"
#include "scan/kernels/portable.h"
#include "scan/kernels/x86/sse2_numbers.h"

#include <emmintrin.h>

namespace kernels::sse2 {

struct Kernels {
    static constexpr const char* NAME = "sse2";
    static constexpr Variant VARIANT = Variant::SSE2;

    [[gnu::always_inline]] static ByteClasses classify_bytes(const char* bytes)
    {
        const __m128i separator = _mm_set1_epi8(SEPARATOR);
        std::uint64_t separators = 0;
        __m128i least = _mm_set1_epi8(-1);
        for (std::size_t part = 0; part < CLASSIFIED_BYTES / 16; ++part) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
            const auto found = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, separator)));
            separators |= std::uint64_t{found} << (16 * part);
            least = _mm_min_epu8(least, block);
        }
        return {separators, may_hold_text_end(least)};
    }

    // As avx2.h's: a window's separators, and the text-end test of two.
    [[gnu::always_inline]] static std::uint64_t separators_of(const char* bytes)
    {
        const __m128i separator = _mm_set1_epi8(SEPARATOR);
        std::uint64_t separators = 0;
        for (std::size_t part = 0; part < CLASSIFIED_BYTES / 16; ++part) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
            separators |= bytes_mask(_mm_cmpeq_epi8(block, separator)) << (16 * part);
        }
        return separators;
    }

    [[gnu::always_inline]] static bool windows_may_hold_text_end(const char* first, const char* second)
    {
        __m128i least = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first));
        for (std::size_t part = 1; part < CLASSIFIED_BYTES / 16; ++part) {
            least = _mm_min_epu8(least, _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + 16 * part)));
        }
        for (std::size_t part = 0; part < CLASSIFIED_BYTES / 16; ++part) {
            least = _mm_min_epu8(least, _mm_loadu_si128(reinterpret_cast<const __m128i*>(second + 16 * part)));
        }
        return may_hold_text_end(least);
    }

    // The first newline in [from, end), reading no byte outside it; or
    // nullptr. The bytes up to the next 16-byte boundary as one block, then
    // aligned steps from there (find_newline_from_boundary).
    [[gnu::always_inline]] static const char* find_newline(const char* from, const char* end)
    {
        if (end - from < 16) return portable::Kernels::find_newline(from, end);
        const std::uint64_t found = bytes_mask(_mm_cmpeq_epi8(load_unaligned(from), _mm_set1_epi8('\n')));
        if (found != 0) return from + std::countr_zero(found);
        return find_newline_from_boundary(from + 16 - past_boundary(from), end);
    }

    // As find_newline, where the bytes from the 16-byte boundary at or
    // before `from` up to it may be read and hold no newline, as the bytes
    // of a window before it do: the search starts at that boundary. A
    // catalog line's newline stands 200 bytes or more behind its windows,
    // so the first 192 are passed in one step by their least byte, where
    // three steps would each test theirs; the steps search them again
    // where they may hold a newline.
    [[gnu::always_inline]] static const char* find_newline_behind_window(const char* from, const char* end)
    {
        constexpr std::ptrdiff_t FIRST_STEP = 192;
        from -= past_boundary(from);
        if (end - from >= FIRST_STEP) {
            __m128i least = load_aligned(from);
            for (std::ptrdiff_t part = 16; part < FIRST_STEP; part += 16) {
                least = _mm_min_epu8(least, load_aligned(from + part));
            }
            if (!may_hold_text_end(least)) from += FIRST_STEP;
        }
        return find_newline_from_boundary(from, end);
    }

    // A line's five number fields at once: see sse2_numbers.h.
    [[gnu::always_inline]] static bool convert_numbers(const char* const* starts, double* values)
    {
        return sse2_numbers::convert_numbers(starts, values);
    }

    [[gnu::always_inline]] static std::uint64_t eight_digits_value(std::uint64_t digits)
    {
        return static_cast<std::uint32_t>(_mm_cvtsi128_si32(eight_digits_lanes(digits)));
    }

    [[gnu::always_inline]] static double eight_digits_double(std::uint64_t digits)
    {
        return _mm_cvtsd_f64(_mm_cvtepi32_pd(eight_digits_lanes(digits)));
    }

    [[gnu::always_inline]] static double sixteen_digits_double(std::uint64_t first, std::uint64_t last)
    {
        const __m128i both = _mm_set_epi64x(static_cast<long long>(first), static_cast<long long>(last));
        const __m128i zero = _mm_setzero_si128();
        const __m128d values = _mm_cvtepi32_pd(group_lanes(digit_pair_lanes(_mm_unpacklo_epi8(both, zero)),
                                                           digit_pair_lanes(_mm_unpackhi_epi8(both, zero))));
        return _mm_cvtsd_f64(_mm_unpackhi_pd(values, values)) * 1e8 + _mm_cvtsd_f64(values);
    }

  private:
    // How far `bytes` lies past the 16-byte boundary at or before it.
    [[gnu::always_inline]] static std::size_t past_boundary(const char* bytes)
    {
        return reinterpret_cast<std::uintptr_t>(bytes) % 16;
    }

    [[gnu::always_inline]] static __m128i load_unaligned(const char* bytes)
    {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    }

    // SSE2 takes an aligned block straight into the operation that uses it,
    // where an unaligned one needs a load of its own.
    [[gnu::always_inline]] static __m128i load_aligned(const char* bytes)
    {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
    }

    // The first newline in [from, end), `from` on a 16-byte boundary: 64
    // bytes a step, passed by their least byte (four minimums, one test),
    // and compared with newlines only in a step that holds a byte at most
    // HIGHEST_TEXT_END (the text's end, or a control character that is not
    // a newline: then the search goes on); then 16 bytes a step, and the
    // last few by the C library's search (some C libraries' memchr, as
    // wine's, step a byte at a time, but a catalog line's newline is found
    // long before).
    [[gnu::always_inline]] static const char* find_newline_from_boundary(const char* from, const char* end)
    {
        const __m128i newline = _mm_set1_epi8('\n');
        for (; end - from >= 64; from += 64) {
            __m128i least = load_aligned(from);
            least = _mm_min_epu8(least, load_aligned(from + 16));
            least = _mm_min_epu8(least, load_aligned(from + 32));
            least = _mm_min_epu8(least, load_aligned(from + 48));
            if (!may_hold_text_end(least)) continue;
            // The step's blocks read again: kept in registers from the
            // minimums for this, each would need a load of its own in every
            // step the search passes, where pminub reads an aligned one
            // itself. Through `unseen` the address is not known to be the same.
            const char* const step = unseen(from);
            const std::uint64_t found = bytes_mask(_mm_cmpeq_epi8(load_aligned(step), newline))
                                      | (bytes_mask(_mm_cmpeq_epi8(load_aligned(step + 16), newline)) << 16)
                                      | (bytes_mask(_mm_cmpeq_epi8(load_aligned(step + 32), newline)) << 32)
                                      | (bytes_mask(_mm_cmpeq_epi8(load_aligned(step + 48), newline)) << 48);
            if (found != 0) return step + std::countr_zero(found);
        }
        for (; end - from >= 16; from += 16) {
            const std::uint64_t found = bytes_mask(_mm_cmpeq_epi8(load_aligned(from), newline));
            if (found != 0) return from + std::countr_zero(found);
        }
        return portable::Kernels::find_newline(from, end);
    }

    // The high bit of each byte of `flags`, byte 0 in bit 0.
    [[gnu::always_inline]] static std::uint64_t bytes_mask(__m128i flags)
    {
        return static_cast<std::uint32_t>(_mm_movemask_epi8(flags));
    }

    // Whether a byte of `least`, the least of each place of some blocks, is
    // at most HIGHEST_TEXT_END: then one of the blocks' bytes is. Adding
    // the rest up to 0x80, saturated at 0xFF, leaves the high bit clear in
    // exactly those bytes (one addition from memory and the mask's test,
    // where the minimum with the highest end and a compare take four).
    [[gnu::always_inline]] static bool may_hold_text_end(__m128i least)
    {
        const __m128i rest_to_high_bit = _mm_set1_epi8(static_cast<char>(0x80 - (HIGHEST_TEXT_END + 1)));
        return _mm_movemask_epi8(_mm_adds_epu8(least, rest_to_high_bit)) != 0xFFFF;
    }

    // Digit values widened to 16-bit lanes, then each pair of lanes
    // multiplied and added up: the values of the digit pairs in 32-bit lanes.
    [[gnu::always_inline]] static __m128i digit_pair_lanes(__m128i digit_bytes)
    {
        return _mm_madd_epi16(digit_bytes, _mm_setr_epi16(10, 1, 10, 1, 10, 1, 10, 1));
    }

    // From the pairs of two eight-digit groups to their values: quads, then
    // halves, the same way. @return the groups' values in 32-bit lanes 0 and 1.
    [[gnu::always_inline]] static __m128i group_lanes(__m128i first_pairs, __m128i second_pairs)
    {
        const __m128i quads =
            _mm_madd_epi16(_mm_packs_epi32(first_pairs, second_pairs), _mm_setr_epi16(100, 1, 100, 1, 100, 1, 100, 1));
        return _mm_madd_epi16(_mm_packs_epi32(quads, quads), _mm_setr_epi16(10000, 1, 10000, 1, 10000, 1, 10000, 1));
    }

    [[gnu::always_inline]] static __m128i eight_digits_lanes(std::uint64_t digits)
    {
        const __m128i pairs =
            digit_pair_lanes(_mm_unpacklo_epi8(_mm_set_epi64x(0, static_cast<long long>(digits)), _mm_setzero_si128()));
        return group_lanes(pairs, pairs);
    }
};

} // namespace kernels::sse2

#endif

#endif
