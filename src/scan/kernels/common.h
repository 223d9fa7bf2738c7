// What every byte kernel variant shares: the 64-bit word operations that
// need no processor extension, and the shape of the kernels' results.
//
// The variants (portable.h here; x86/sse2.h, x86/avx2.h, x86/avx512.h:
// one folder per architecture) each define a struct `Kernels` of static
// functions with the same names and contracts; code that uses them is a
// template over that struct, so all variants can live in one program
// (the tests compare them, the program chooses one when it starts:
// choice.h) without two definitions of one name.
#ifndef STARSIFT_KERNELS_COMMON_H
#define STARSIFT_KERNELS_COMMON_H

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kernels {

// The variants, each a struct `Kernels` in a namespace of its own: the
// portable one, then x86's, ever wider, which only some processors run,
// then AArch64's.
enum class Variant { PORTABLE, SSE2, AVX2, AVX512, NEON };

constexpr char SEPARATOR = '|';

constexpr std::uint64_t REPEATED_BYTE = 0x0101010101010101ULL;
constexpr std::uint64_t HIGH_BITS = 0x8080808080808080ULL;
constexpr std::uint64_t SEPARATOR_BYTES = REPEATED_BYTE * static_cast<unsigned char>(SEPARATOR);
constexpr std::uint64_t ASCII_ZEROS = REPEATED_BYTE * '0';
constexpr std::uint64_t ABOVE_NINE = REPEATED_BYTE * (0x80 - ('9' + 1)); // carries '9' + 1 into the high bit
constexpr std::uint64_t NINE_LIMIT = REPEATED_BYTE * (0x80 - 10);        // carries a digit value 10 likewise

// classify_bytes looks at this many bytes at once.
constexpr std::size_t CLASSIFIED_BYTES = 64;

// Any byte up to the newline's value counts as a possible end of a line's
// text (NUL and newline are the ones that really end it), so that one
// comparison finds them all; catalog lines hold no control characters.
constexpr unsigned char HIGHEST_TEXT_END = '\n';

// 64 bytes of a line: bit i set when byte i is a separator, and whether
// any of the bytes may end the line's text.
struct ByteClasses {
    std::uint64_t separators;
    bool may_hold_text_end;
};

// The 8 bytes at `bytes`, the first in the lowest place, whatever the host.
[[gnu::always_inline]] inline std::uint64_t load_le64(const char* bytes)
{
    std::uint64_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    if constexpr (std::endian::native == std::endian::big) {
        std::uint64_t swapped = 0;
        for (int i = 0; i < 8; ++i) swapped |= ((value >> (8 * i)) & 0xFF) << (56 - 8 * i);
        value = swapped;
    }
    return value;
}

// The high bit of every zero byte of `block`. A borrow can also flag a byte
// above a zero byte, so only the lowest flag is exact.
[[gnu::always_inline]] inline std::uint64_t zero_byte_flags(std::uint64_t block)
{
    return (block - REPEATED_BYTE) & ~block & HIGH_BITS;
}

// How many of the 8 bytes, from the first, are ASCII digits. A carry can
// flag a byte above the first non-digit; only the lowest flag is used.
[[gnu::always_inline]] inline int leading_digits(std::uint64_t block)
{
    const std::uint64_t non_digits = ((block + ABOVE_NINE) | (block - ASCII_ZEROS)) & HIGH_BITS;
    return non_digits == 0 ? 8 : std::countr_zero(non_digits) / 8;
}

// Whether any byte of `digit_values` (characters less '0') is not a
// digit's: 10 or more, or wrapped below zero.
[[gnu::always_inline]] inline bool holds_non_digit(std::uint64_t digit_values)
{
    return ((digit_values + NINE_LIMIT) | digit_values) & HIGH_BITS;
}

// The byte shuffle that puts a fixed-decimals field's digits in place, for
// the variants that convert them in one step (fixed_decimals_digits): for
// DECIMALS decimals and n integer digits (entry n), the 16 bytes from the
// first digit become the digits right-aligned, the most significant first,
// the point and what follows the field left out (0x80, an index every such
// shuffle turns into a zero byte).
template <int DECIMALS>
constexpr std::array<std::array<char, 16>, 8> digit_places()
{
    std::array<std::array<char, 16>, 8> places{};
    for (int integer_digits = 0; integer_digits < 8; ++integer_digits) {
        for (int place = 0; place < 16; ++place) {
            const int first_decimal = 16 - DECIMALS;
            const int first_integer = first_decimal - integer_digits;
            const int from = place >= first_decimal ? integer_digits + 1 + (place - first_decimal)
                           : place >= first_integer ? place - first_integer
                                                    : -1;
            places[static_cast<std::size_t>(integer_digits)][static_cast<std::size_t>(place)] =
                from < 0 || from > 15 ? static_cast<char>(0x80) : static_cast<char>(from);
        }
    }
    return places;
}

template <int DECIMALS>
constexpr std::array<std::array<char, 16>, 8> DIGIT_PLACES = digit_places<DECIMALS>();

// N lanes alternating `first` and `second`, for the kernels' constant
// vectors.
template <class T, std::size_t N>
constexpr std::array<T, N> repeated(T first, T second)
{
    std::array<T, N> lanes{};
    for (std::size_t i = 0; i < N; ++i) lanes[i] = i % 2 == 0 ? first : second;
    return lanes;
}

// `pointer`, with its target unknown to the compiler (an empty asm costs
// nothing): a constant vector read through it is read from memory where it
// is used, not built again from the value the compiler would otherwise see.
template <class T>
[[gnu::always_inline]] inline T* unseen(T* pointer)
{
    asm("" : "+r"(pointer));
    return pointer;
}

} // namespace kernels

#endif
