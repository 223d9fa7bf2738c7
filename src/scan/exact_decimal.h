// The one rounding both number paths end in: an exact integer of digits
// divided by an exact power of ten. Both operands are exact doubles, so the
// division's one rounding gives the correctly rounded value, the one strtod
// returns for the same text.
#ifndef STARSIFT_EXACT_DECIMAL_H
#define STARSIFT_EXACT_DECIMAL_H

#include <cstdint>

constexpr int MAX_EXACT_DECIMALS = 19;                  // 10^19 is the last power of ten below 2^64
constexpr std::uint64_t MAX_EXACT_INTEGER = 1ULL << 53; // every integer up to it is an exact double

constexpr double POWERS_OF_TEN[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                    1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
static_assert(sizeof POWERS_OF_TEN / sizeof POWERS_OF_TEN[0] == MAX_EXACT_DECIMALS + 1);

// ±digits / 10^decimals; `digits` at most MAX_EXACT_INTEGER, `decimals` at
// most MAX_EXACT_DECIMALS.
[[gnu::always_inline]] inline double exact_quotient(bool negative, double digits, int decimals)
{
    const double magnitude = digits / POWERS_OF_TEN[decimals];
    return negative ? -magnitude : magnitude;
}

[[gnu::always_inline]] inline double exact_quotient(bool negative, std::uint64_t digits, int decimals)
{
    return exact_quotient(negative, static_cast<double>(digits), decimals);
}

#endif
