// The number conversion: the value's bits and the stop position must be
// those of strtod in the "C" locale, for the catalog's short decimals and for
// everything else a line may hold.
#include "input/line_reader.h"
#include "scan/number.h"
#include "test_rng.h"

#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

std::uint64_t bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// parse_number on a copy of `text` with the padding the scanner guarantees;
// *stop_offset is the stop position counted from the start of the text.
double parse(const std::string& text, std::ptrdiff_t* stop_offset)
{
    const std::string padded = text + std::string(TEXT_PADDING + 1, '\0');
    const char* stop = nullptr;
    const double value = parse_number(padded.c_str(), &stop);
    *stop_offset = stop - padded.c_str();
    return value;
}

TEST(ParseNumber, TableOfValuesAndStopPositions)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* text;
        double value;
        std::ptrdiff_t stop;
    } cases[] = {
        {"0.000436|", 0.000436, 8},
        {"359.999981|", 359.999981, 10},
        {"-72.302887|", -72.302887, 10},
        {"15.045|", 15.045, 6},
        {"-0.000|", -0.0, 6},
        {"0|", 0.0, 1},
        {"12.|", 12.0, 3},
        {".5|", 0.5, 2},
        {"-.5|", -0.5, 3},
        {"+7|", 7.0, 2},
        {"12.5x", 12.5, 4},
        {"1e5|", 1e5, 3},
        {"1E+5|", 1e5, 4},
        {"1e|", 1.0, 1},
        {"1e+|", 1.0, 1},
        {"2.5e-3\n", 2.5e-3, 6},
        {"  42|", 42.0, 4},
        {"\t\n\v\f\r 8|", 8.0, 7},
        {"|", 0.0, 0},
        {"\\N|", 0.0, 0},
        {"", 0.0, 0},
        {"-|", 0.0, 0},
        {"+-1|", 0.0, 0},
        {".|", 0.0, 0},
        {"-.|", 0.0, 0},
        {"  |", 0.0, 0},
        {"e5|", 0.0, 0},
        {"1\\N", 1.0, 1},
        {"9007199254740993|", 9007199254740992.0, 16},
        {"0.1000000000000000055511151231257827|", 0.1, 36},
        {"123456789012345678901234567890|", 1.2345678901234568e29, 30},
        {"00000000000000000000001.5|", 1.5, 25},
        {"1e400|", inf, 5},
        {"-1e400|", -inf, 6},
        {"1e-400|", 0.0, 6},
        {"4.9406564584124654e-324|", 4.9406564584124654e-324, 23},
        {"2.2250738585072011e-308|", 2.2250738585072011e-308, 23},
        {"1.7976931348623157e308|", 1.7976931348623157e308, 22},
        {"inf|", inf, 3},
        {"-Infinity|", -inf, 9},
        {"0x10|", 16.0, 4},
        {"0x1p-2|", 0.25, 6},
        {"00x1|", 0.0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::ptrdiff_t stop = -1;
        const double value = parse(c.text, &stop);
        EXPECT_EQ(bits(value), bits(c.value)) << value;
        EXPECT_EQ(stop, c.stop);
    }
    std::ptrdiff_t stop = -1;
    EXPECT_TRUE(std::isnan(parse("nan(123)|", &stop)));
    EXPECT_EQ(stop, 8);
}

// Decimal-looking text: catalog-shaped numbers most of the time, and every
// awkward form now and then (white space, signs, long digit strings,
// exponents near and past the limits of a double, stray characters).
std::string random_number_text(Rng& rng)
{
    static constexpr const char* prefixes[] = {"", "", "", "", "-", "+", " ", "\t-", "+-", "--", "-+"};
    static constexpr const char* tails[] = {"|", "|", "|", "\n", "\r\n", "x", "\\N", "", "e", "e+", ".", " |"};
    std::string text = prefixes[rng.below(11)];
    const std::size_t int_digits = rng.below(10) == 0 ? rng.below(40) : rng.below(4);
    for (std::size_t i = 0; i < int_digits; ++i) text += static_cast<char>('0' + rng.below(10));
    if (rng.below(5) != 0) {
        text += '.';
        const std::size_t frac_digits = rng.below(8) == 0 ? rng.below(40) : rng.below(9);
        for (std::size_t i = 0; i < frac_digits; ++i) text += static_cast<char>('0' + rng.below(10));
    }
    if (rng.below(6) == 0) {
        text += "eE"[rng.below(2)];
        if (rng.below(2) == 0) text += "+-"[rng.below(2)];
        const std::size_t exponent = rng.below(3) == 0 ? 280 + rng.below(60) : rng.below(30);
        text += std::to_string(exponent);
    }
    text += tails[rng.below(12)];
    return text;
}

TEST(ParseNumber, MatchesStrtodOnGeneratedText)
{
    // STARSIFT_NUMBER_CHECKS raises the count for a longer run on demand.
    Rng rng{20261222};
    const char* requested = std::getenv("STARSIFT_NUMBER_CHECKS");
    const long count = requested != nullptr ? std::atol(requested) : 1000000;
    int differences = 0;
    for (long i = 0; i < count && differences < 10; ++i) {
        const std::string text = random_number_text(rng);
        char* expected_end = nullptr;
        const std::ptrdiff_t expected_stop = (std::strtod(text.c_str(), &expected_end), expected_end - text.c_str());
        // Where no number is formed the value is 0, +0 even where the C
        // library's strtod gives -0 for a lone sign (Windows').
        const double expected = expected_stop == 0 ? 0.0 : std::strtod(text.c_str(), nullptr);
        std::ptrdiff_t stop = -1;
        const double value = parse(text, &stop);
        if (bits(value) != bits(expected) || stop != expected_stop) {
            ++differences;
            ADD_FAILURE() << "text \"" << text << "\": strtod " << expected << " stop " << expected_stop
                          << ", parse_number " << value << " stop " << stop;
        }
    }
    EXPECT_EQ(differences, 0);
}

} // namespace
