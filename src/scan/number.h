// Number conversion of the exact scan: strtod's value and stop position for
// any text. Short decimals, [-]d{0,7}[.d{0,7}] with at least one digit and
// no exponent, are read eight bytes at a time, inline; any other text goes
// to the out-of-line general conversion (number.cpp).
#ifndef STARSIFT_NUMBER_H
#define STARSIFT_NUMBER_H

#include "exact_decimal.h"
#include "scan/kernels/active.h"

namespace number_detail {

using kernels::ASCII_ZEROS;
using kernels::leading_digits;
using kernels::load_le64;

inline constexpr std::uint64_t INTEGER_POWERS_OF_TEN[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

inline bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

inline bool starts_exponent_or_hex(char c)
{
    const char lower = static_cast<char>(c | 0x20);
    return lower == 'e' || lower == 'x';
}

// The value of the first `count` (0 to 8) bytes of `block`, all digits,
// by the build's kernel variant.
inline std::uint64_t digits_value(std::uint64_t block, int count)
{
    if (count == 0) return 0;
    // Moved to the top, the digits get zeros in front of them.
    return kernels::Active::eight_digits_value((block - ASCII_ZEROS) << (8 * (8 - count)));
}

// Any text, exactly as strtod converts it.
[[gnu::cold]] double convert_general(const char* text, const char** stop);

// The value of [-]i.f, the integer digits i (0 to 7) at the start of
// `integer_block`, the decimals f (0 to 7) at the start of `fraction_block`.
inline double short_decimal_value(bool negative, std::uint64_t integer_block, int integer_digits,
                                  std::uint64_t fraction_block, int decimals)
{
    const int digit_count = integer_digits + decimals;
    std::uint64_t digits = 0;
    if (digit_count <= 8) {
        // Both parts fit one block: the fraction's digits go right behind
        // the integer's, and one conversion takes them all.
        const std::uint64_t integer_part = integer_block & ((std::uint64_t{1} << (8 * integer_digits)) - 1);
        digits = digits_value(integer_part | (fraction_block << (8 * integer_digits)), digit_count);
    } else {
        digits = digits_value(integer_block, integer_digits) * INTEGER_POWERS_OF_TEN[decimals]
               + digits_value(fraction_block, decimals);
    }
    return exact_quotient(negative, digits, decimals);
}

} // namespace number_detail

// Converts the decimal number at `text` exactly as strtod does in the "C"
// locale (same value bits, same stop position). `text` must be
// NUL-terminated, with TEXT_PADDING readable bytes after the NUL.
// @return the value; *stop is set to the first character after the number,
//         or to `text` when no number could be formed (the value is then 0).
inline double parse_number(const char* text, const char** stop)
{
    using namespace number_detail;
    const char* position = text;
    const bool negative = *position == '-';
    position += negative;
    const std::uint64_t integer_block = load_le64(position);
    const int integer_digits = leading_digits(integer_block);
    if (integer_digits == 8) return convert_general(text, stop);
    position += integer_digits;
    if (*position != '.') {
        if (integer_digits == 0 || starts_exponent_or_hex(*position)) return convert_general(text, stop);
        *stop = position;
        return exact_quotient(negative, digits_value(integer_block, integer_digits), 0);
    }
    const std::uint64_t fraction_block = load_le64(position + 1);
    const int decimals = leading_digits(fraction_block);
    if (decimals == 8) return convert_general(text, stop);
    const int digit_count = integer_digits + decimals;
    position += 1 + decimals;
    if (digit_count == 0 || starts_exponent_or_hex(*position)) return convert_general(text, stop);
    *stop = position;
    return short_decimal_value(negative, integer_block, integer_digits, fraction_block, decimals);
}

#endif
