// Number conversion of the one-pass scan, for a field whose end (the
// separator after it) is already known. Two shapes are taken:
//   fixed decimals  [-]d{1,7}.d{N}, N known in advance: the catalog's own
//                   (6 decimals for positions, 3 for magnitudes: catalog_fields.h);
//   free decimals   [-]d{1,7}[.d{1,7}]: the distributed files, whose
//                   trailing zeros are dropped ("-89.91861", "12.47", "70").
// Each converter either accepts the whole field, with the value strtod
// would give for it and strtod stopping exactly at the field's end, or
// refuses it and leaves the line to the exact scan. Both are templates over
// a kernel variant (kernels/common.h).
#ifndef STARSIFT_ONE_PASS_NUMBERS_H
#define STARSIFT_ONE_PASS_NUMBERS_H

#include "exact_decimal.h"
#include "scan/kernels/common.h"

#include <cstddef>
#include <cstdint>

namespace one_pass {

// Converts [text, end) when it is free decimals that fill it.
// @return true with *value set; false, *value untouched, for any other field.
template <class K>
[[gnu::always_inline]] inline bool convert_free_decimals_field(const char* text, const char* end, double* value)
{
    using namespace kernels;
    const bool negative = *text == '-';
    const char* const digits_start = text + negative;
    const std::uint64_t integer_block = load_le64(digits_start);
    const std::uint64_t integer_values = integer_block - ASCII_ZEROS;
    const int integer_digits = leading_digits(integer_block);
    if (static_cast<unsigned>(integer_digits - 1) > 6) return false;
    // The separator at `end` is no digit, so the digits stop at it at the latest.
    const char* const point = digits_start + integer_digits;
    const auto integer_shift = static_cast<unsigned>(64 - 8 * integer_digits);
    if (point == end) {
        *value = exact_quotient(negative, K::eight_digits_value(integer_values << integer_shift), 0);
        return true;
    }
    const std::ptrdiff_t decimals = end - (point + 1);
    if (*point != '.' || static_cast<std::size_t>(decimals - 1) > 6) return false;
    // All the digits top-aligned in one word, the integer's in front of the
    // fraction's, so that the bytes in front of them are zeros; the integer
    // digits that do not fit are the top ones of a second word.
    const auto fraction_shift = static_cast<unsigned>(64 - 8 * decimals);
    const std::uint64_t last_digits = ((integer_values << integer_shift) >> (8 * decimals))
                                    | ((load_le64(point + 1) - ASCII_ZEROS) << fraction_shift);
    // The integer digits are known to be digits; this tells whether the
    // decimals are too.
    if (holds_non_digit(last_digits)) return false;
    std::uint64_t digits = K::eight_digits_value(last_digits);
    const auto digit_count = integer_digits + static_cast<int>(decimals);
    if (digit_count > 8) {
        const auto first_shift = static_cast<unsigned>(128 - 8 * digit_count);
        digits += K::eight_digits_value(integer_values << first_shift) * 100000000;
    }
    *value = exact_quotient(negative, digits, static_cast<int>(decimals));
    return true;
}

// Where [text, end) may be fixed decimals with DECIMALS decimals: its sign,
// its first digit and the digits before its point, 1 to 7 of them, with the
// point where DECIMALS decimals put it; `fits` false for any other field.
struct FixedDecimalsShape {
    bool negative;
    const char* digits_start;
    std::ptrdiff_t integer_digits;
    bool fits;
};

template <int DECIMALS>
[[gnu::always_inline]] inline FixedDecimalsShape fixed_decimals_shape(const char* text, const char* end)
{
    static_assert(DECIMALS >= 1 && DECIMALS <= 7);
    const bool negative = *text == '-';
    const char* const digits_start = text + negative;
    const char* const point = end - (DECIMALS + 1);
    const std::ptrdiff_t integer_digits = point - digits_start;
    const bool fits = static_cast<std::size_t>(integer_digits - 1) <= 6 && *point == '.';
    return FixedDecimalsShape{negative, digits_start, integer_digits, fits};
}

// Converts [text, end) when it is fixed decimals with DECIMALS decimals,
// with shifts known in advance; any other field goes to
// convert_free_decimals_field. @return as that.
template <class K, int DECIMALS>
[[gnu::always_inline]] inline bool convert_fixed_decimals_field(const char* text, const char* end, double* value)
{
    using namespace kernels;
    const FixedDecimalsShape shape = fixed_decimals_shape<DECIMALS>(text, end);
    if (!shape.fits) return convert_free_decimals_field<K>(text, end, value);
    const bool negative = shape.negative;
    const char* const digits_start = shape.digits_start;
    const char* const point = end - (DECIMALS + 1);
    const std::ptrdiff_t integer_digits = shape.integer_digits;
    // The field holds one point, so if it is fixed decimals at all, this is
    // its integer part and its fraction; the digit tests below decide.
    const std::uint64_t integer_values = load_le64(digits_start) - ASCII_ZEROS;
    const auto integer_shift = static_cast<unsigned>(64 - 8 * integer_digits);
    const std::uint64_t last_digits = ((integer_values << integer_shift) >> (8 * DECIMALS))
                                    | ((load_le64(point + 1) - ASCII_ZEROS) << (64 - 8 * DECIMALS));
    if (holds_non_digit(last_digits)) return false;
    constexpr int INTEGER_ROOM = 8 - DECIMALS; // integer digits that fit beside the decimals
    if (integer_digits <= INTEGER_ROOM) {
        *value = exact_quotient(negative, K::eight_digits_double(last_digits), DECIMALS);
        return true;
    }
    const std::uint64_t first_digits = integer_values << (64 - 8 * (integer_digits - INTEGER_ROOM));
    if (holds_non_digit(first_digits)) return false;
    *value = exact_quotient(negative, K::sixteen_digits_double(first_digits, last_digits), DECIMALS);
    return true;
}

// Whether the variant converts a fixed-decimals field's digits in one SIMD
// step (K::fixed_decimals_digits).
template <class K>
concept ConvertsDigitsAtOnce = requires(const char* digits, int integer_digits)
{
    K::template fixed_decimals_digits<3>(digits, integer_digits);
};

// As convert_fixed_decimals_field, the same answer for every field; where
// the variant converts a field's digits at once, it does so, reading the 16
// bytes from the field's first digit, which must be readable.
template <class K, int DECIMALS>
[[gnu::always_inline]] inline bool convert_fixed_decimals_field_at_once(const char* text, const char* end,
                                                                        double* value)
{
    if constexpr (!ConvertsDigitsAtOnce<K>) {
        return convert_fixed_decimals_field<K, DECIMALS>(text, end, value);
    } else {
        const FixedDecimalsShape shape = fixed_decimals_shape<DECIMALS>(text, end);
        if (!shape.fits) return convert_free_decimals_field<K>(text, end, value);
        const std::int64_t digits =
            K::template fixed_decimals_digits<DECIMALS>(shape.digits_start, static_cast<int>(shape.integer_digits));
        if (digits < 0) return false;
        *value = exact_quotient(shape.negative, static_cast<std::uint64_t>(digits), DECIMALS);
        return true;
    }
}

} // namespace one_pass

#endif
