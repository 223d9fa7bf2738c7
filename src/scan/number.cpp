// The exact scan's conversion of any number text that is not a short
// decimal: up to 19 digits without an exponent by one exact division,
// everything else (white space, "+", exponents, long digit strings,
// infinities, not-a-number, hexadecimal, no number at all) by strtod.
#include "number.h"

#include <cstdlib>

namespace number_detail {

double convert_general(const char* text, const char** stop)
{
    const char* position = text;
    const bool negative = *position == '-';
    position += negative;
    std::uint64_t digits = 0;
    const char* const integer_start = position;
    while (is_digit(*position)) digits = digits * 10 + static_cast<unsigned>(*position++ - '0');
    int digit_count = static_cast<int>(position - integer_start);
    int decimals = 0;
    if (*position == '.') {
        const char* const fraction_start = ++position;
        while (is_digit(*position)) digits = digits * 10 + static_cast<unsigned>(*position++ - '0');
        decimals = static_cast<int>(position - fraction_start);
        digit_count += decimals;
    }
    if (digit_count == 0 || digit_count > MAX_EXACT_DECIMALS || digits > MAX_EXACT_INTEGER
        || starts_exponent_or_hex(*position)) {
        char* end = nullptr;
        const double value = std::strtod(text, &end);
        *stop = end;
        // No number formed: 0, and +0 wherever the C library's strtod puts
        // a sign on it (a lone "-" gives -0 on some).
        return end == text ? 0.0 : value;
    }
    *stop = position;
    return exact_quotient(negative, digits, decimals);
}

} // namespace number_detail
