// The byte kernels in plain 64-bit arithmetic: the variant for every host,
// and the reference the other variants are tested against.
#ifndef STARSIFT_KERNELS_PORTABLE_H
#define STARSIFT_KERNELS_PORTABLE_H

#include "common.h"

namespace kernels::portable {

struct Kernels {
    static constexpr const char* NAME = "portable";
    static constexpr Variant VARIANT = Variant::PORTABLE;

    // The separators among the 64 bytes at `bytes`, and whether any of them
    // is at most HIGHEST_TEXT_END.
    [[gnu::always_inline]] static ByteClasses classify_bytes(const char* bytes)
    {
        // A byte is at most the highest end when adding the rest of 0x80 to
        // its low seven bits leaves the high bit clear and it had none.
        constexpr std::uint64_t END_LIMIT = REPEATED_BYTE * (0x80 - (HIGHEST_TEXT_END + 1));
        std::uint64_t separators = 0;
        std::uint64_t above_ends = HIGH_BITS;
        for (std::size_t part = 0; part < CLASSIFIED_BYTES / 8; ++part) {
            const std::uint64_t block = load_le64(bytes + 8 * part);
            separators |= gather_high_bits(exact_zero_byte_flags(block ^ SEPARATOR_BYTES)) << (8 * part);
            above_ends &= ((block & ~HIGH_BITS) + END_LIMIT) | block;
        }
        return {separators, (above_ends & HIGH_BITS) != HIGH_BITS};
    }

    // The first newline in [from, end), reading no byte outside it; or
    // nullptr. The C library's search, itself as wide as the processor.
    [[gnu::always_inline]] static const char* find_newline(const char* from, const char* end)
    {
        return static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(end - from)));
    }

    // The value of 8 digit values (0 to 9) in the bytes of `digits`, the
    // first digit in the lowest byte; zero bytes in front are leading zeros.
    [[gnu::always_inline]] static std::uint64_t eight_digits_value(std::uint64_t digits)
    {
        // Combine pairs, then quads, then the two halves.
        digits = digits * 10 + (digits >> 8);
        digits = (((digits & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32)))
                  + (((digits >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32))))
              >> 32;
        return digits & 0xFFFFFFFFULL;
    }

    // eight_digits_value as a double (exact: it is below 10^8).
    [[gnu::always_inline]] static double eight_digits_double(std::uint64_t digits)
    {
        return static_cast<double>(eight_digits_value(digits));
    }

    // first * 10^8 + last for two such words, as a double; exact while the
    // sum is below 2^53, as it is for first words of at most five digits,
    // the most the callers give.
    [[gnu::always_inline]] static double sixteen_digits_double(std::uint64_t first, std::uint64_t last)
    {
        return static_cast<double>(eight_digits_value(first) * 100000000 + eight_digits_value(last));
    }

  private:
    // The high bit of every zero byte of `block`, exactly: no borrow crosses
    // from one byte into the next.
    [[gnu::always_inline]] static std::uint64_t exact_zero_byte_flags(std::uint64_t block)
    {
        constexpr std::uint64_t LOW_BITS = ~HIGH_BITS;
        return ~(((block & LOW_BITS) + LOW_BITS) | block | LOW_BITS);
    }

    // The high bit of each byte moved to bit 0 to 7, byte 0 to bit 0.
    [[gnu::always_inline]] static std::uint64_t gather_high_bits(std::uint64_t flags)
    {
        return ((flags >> 7) * 0x0102040810204080ULL) >> 56;
    }
};

} // namespace kernels::portable

#endif
