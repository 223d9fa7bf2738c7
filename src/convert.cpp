// Catalog line scanner: fields 1, 2, 7, 11 and 15 of every "|"-separated
// line become one 5-row matrix column; a line that cannot be taken whole is
// skipped with one warning.
//
// The input is read in large blocks and lines are scanned in place. Lines
// are cut exactly as fgets with a 1021-byte buffer cuts them, and numbers
// are converted exactly as strtod converts them. An ordinary catalog line is
// taken by a one-pass scan that finds its separators 64 bytes at a time and
// reads each number between two of them; any other line, and so every line
// that gets a warning, goes to the exact scan, field by field, 8 bytes at a
// time. The speed comes from looking at many bytes at once, not from
// changing how lines are cut or numbers read.
#include "starsift.h"

#include <bit>
#include <cstdlib>
#include <cstring>

// Where the processor has SSE2 (every x86-64 one does), 16 bytes are
// compared at once; elsewhere, or when asked, plain 64-bit arithmetic does
// the same work.
#if defined(__SSE2__) && !defined(STARSIFT_PORTABLE_SCAN)
#define STARSIFT_SSE2 1
#include <emmintrin.h>
#else
#define STARSIFT_SSE2 0
#endif

namespace {

constexpr char SEPARATOR = '|';

constexpr std::uint64_t REPEATED_BYTE = 0x0101010101010101ULL;
constexpr std::uint64_t HIGH_BITS = 0x8080808080808080ULL;
constexpr std::uint64_t SEPARATOR_BYTES = REPEATED_BYTE * '|';
constexpr std::uint64_t ASCII_ZEROS = REPEATED_BYTE * '0';
constexpr std::uint64_t ABOVE_NINE = REPEATED_BYTE * (0x80 - ('9' + 1)); // carries '9' + 1 into the high bit
constexpr std::uint64_t NINE_LIMIT = REPEATED_BYTE * (0x80 - 10);           // carries a digit value 10 likewise

constexpr int MAX_GENERAL_DIGITS = 19;                  // fits in 64 bits
constexpr std::uint64_t MAX_EXACT_INTEGER = 1ULL << 53; // every integer up to it is an exact double
constexpr double POWERS_OF_TEN[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                    1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
static_assert(sizeof POWERS_OF_TEN / sizeof POWERS_OF_TEN[0] == MAX_GENERAL_DIGITS + 1);
constexpr std::uint64_t INTEGER_POWERS_OF_TEN[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

bool starts_exponent_or_hex(char c)
{
    const char lower = static_cast<char>(c | 0x20);
    return lower == 'e' || lower == 'x';
}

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
std::uint64_t zero_byte_flags(std::uint64_t block) { return (block - REPEATED_BYTE) & ~block & HIGH_BITS; }

// How many of the 8 bytes, from the first, are ASCII digits. A carry can
// flag a byte above the first non-digit; only the lowest flag is used.
[[gnu::always_inline]] inline int leading_digits(std::uint64_t block)
{
    const std::uint64_t non_digits = ((block + ABOVE_NINE) | (block - ASCII_ZEROS)) & HIGH_BITS;
    return non_digits == 0 ? 8 : std::countr_zero(non_digits) / 8;
}

// eight_digits_value: the value of 8 digit values (0 to 9) in the bytes of
// `digits`, the first digit in the lowest byte; zero bytes in front are
// leading zeros. eight_digits_double: the same as a double (exactly: it is
// below 10^8). sixteen_digits_double: first * 10^8 + last for two such
// words, as a double; exact while the sum is below 2^53, as it is for first
// words of at most five digits, the most the callers give.
#if STARSIFT_SSE2

// Digit values widened to 16-bit lanes, then each pair of lanes multiplied
// and added up: the values of the digit pairs in 32-bit lanes.
[[gnu::always_inline]] inline __m128i digit_pair_lanes(__m128i digit_bytes)
{
    return _mm_madd_epi16(digit_bytes, _mm_setr_epi16(10, 1, 10, 1, 10, 1, 10, 1));
}

// From the pairs of two eight-digit groups to their values: quads, then
// halves, the same way. @return the groups' values in 32-bit lanes 0 and 1.
[[gnu::always_inline]] inline __m128i group_lanes(__m128i first_pairs, __m128i second_pairs)
{
    const __m128i quads = _mm_madd_epi16(_mm_packs_epi32(first_pairs, second_pairs),
                                         _mm_setr_epi16(100, 1, 100, 1, 100, 1, 100, 1));
    return _mm_madd_epi16(_mm_packs_epi32(quads, quads), _mm_setr_epi16(10000, 1, 10000, 1, 10000, 1, 10000, 1));
}

[[gnu::always_inline]] inline __m128i eight_digits_lanes(std::uint64_t digits)
{
    const __m128i pairs =
        digit_pair_lanes(_mm_unpacklo_epi8(_mm_set_epi64x(0, static_cast<long long>(digits)), _mm_setzero_si128()));
    return group_lanes(pairs, pairs);
}

[[gnu::always_inline]] inline std::uint64_t eight_digits_value(std::uint64_t digits)
{
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(eight_digits_lanes(digits)));
}

[[gnu::always_inline]] inline double eight_digits_double(std::uint64_t digits)
{
    return _mm_cvtsd_f64(_mm_cvtepi32_pd(eight_digits_lanes(digits)));
}

[[gnu::always_inline]] inline double sixteen_digits_double(std::uint64_t first, std::uint64_t last)
{
    const __m128i both = _mm_set_epi64x(static_cast<long long>(first), static_cast<long long>(last));
    const __m128i zero = _mm_setzero_si128();
    const __m128d values = _mm_cvtepi32_pd(group_lanes(digit_pair_lanes(_mm_unpacklo_epi8(both, zero)),
                                                       digit_pair_lanes(_mm_unpackhi_epi8(both, zero))));
    return _mm_cvtsd_f64(_mm_unpackhi_pd(values, values)) * 1e8 + _mm_cvtsd_f64(values);
}

#else

[[gnu::always_inline]] inline std::uint64_t eight_digits_value(std::uint64_t digits)
{
    // Combine pairs, then quads, then the two halves.
    digits = digits * 10 + (digits >> 8);
    digits = (((digits & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32)))
              + (((digits >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32))))
             >> 32;
    return digits & 0xFFFFFFFFULL;
}

[[gnu::always_inline]] inline double eight_digits_double(std::uint64_t digits)
{
    return static_cast<double>(eight_digits_value(digits));
}

[[gnu::always_inline]] inline double sixteen_digits_double(std::uint64_t first, std::uint64_t last)
{
    return static_cast<double>(eight_digits_value(first) * 100000000 + eight_digits_value(last));
}

#endif

// The value of the first `count` (0 to 8) bytes of `block`, all digits.
[[gnu::always_inline]] inline std::uint64_t digits_value(std::uint64_t block, int count)
{
    if (count == 0) return 0;
    // Moved to the top, the digits get zeros in front of them.
    return eight_digits_value((block - ASCII_ZEROS) << (8 * (8 - count)));
}

// digits / 10^decimals, both exact doubles, so the one rounding of the
// division gives the correctly rounded value: the one strtod returns.
[[gnu::always_inline]] inline double exact_quotient(bool negative, double digits, int decimals)
{
    const double magnitude = digits / POWERS_OF_TEN[decimals];
    return negative ? -magnitude : magnitude;
}

[[gnu::always_inline]] inline double exact_quotient(bool negative, std::uint64_t digits, int decimals)
{
    return exact_quotient(negative, static_cast<double>(digits), decimals);
}

// Any text: up to 19 digits without an exponent by the exact division,
// everything else (white space, "+", exponents, long digit strings,
// infinities, not-a-number, hexadecimal, no number at all) by strtod.
[[gnu::noinline, gnu::cold]] double convert_general(const char* text, const char** stop)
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
    if (digit_count == 0 || digit_count > MAX_GENERAL_DIGITS || digits > MAX_EXACT_INTEGER
        || starts_exponent_or_hex(*position)) {
        char* end = nullptr;
        const double value = std::strtod(text, &end);
        *stop = end;
        return value;
    }
    *stop = position;
    return exact_quotient(negative, digits, decimals);
}

// The value of [-]i.f, the integer digits i (0 to 7) at the start of
// `integer_block`, the decimals f (0 to 7) at the start of `fraction_block`.
[[gnu::always_inline]] inline double short_decimal(bool negative, std::uint64_t integer_block, int integer_digits,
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

// The catalog's numbers, [-]d{0,7}[.d{0,7}] with at least one digit and no
// exponent, eight bytes at a time; anything else goes the general way.
[[gnu::always_inline]] inline double convert_number(const char* text, const char** stop)
{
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
    return short_decimal(negative, integer_block, integer_digits, fraction_block, decimals);
}

struct Counters {
    std::int32_t lines_read = 0;
    std::int32_t bad_lines = 0;
    std::int32_t lines_saved = 0;
};

// Reads one number field starting at *cursor into *value. On success the
// cursor is left on the start of the next field.
// @return CONV_OK, or the status of diagnose_field_end.
[[gnu::always_inline]] inline ConvStatus read_number_field(char** cursor, const char* line_start,
                                                           std::int32_t line_number, double* value)
{
    const char* stop = nullptr;
    *value = convert_number(*cursor, &stop);
    if (*stop != SEPARATOR) return diagnose_field_end(stop, line_start, line_number);
    *cursor = const_cast<char*>(stop) + 1;
    return CONV_OK;
}

// Fills *record from one line's text. Nothing is printed for a good line;
// a bad one gets exactly one warning.
ConvStatus scan_line(char* line, std::int32_t line_number, StarRecord* record)
{
    char* cursor = line;
    ConvStatus status = read_number_field(&cursor, line, line_number, &record->ra);
    if (status == CONV_OK) status = read_number_field(&cursor, line, line_number, &record->dec);
    if (status == CONV_OK) status = skip_fields(&cursor, 4, line_number);
    if (status == CONV_OK) status = read_number_field(&cursor, line, line_number, &record->j_mag);
    if (status == CONV_OK) status = skip_fields(&cursor, 3, line_number);
    if (status == CONV_OK) status = read_number_field(&cursor, line, line_number, &record->h_mag);
    if (status == CONV_OK) status = skip_fields(&cursor, 3, line_number);
    if (status == CONV_OK) status = read_number_field(&cursor, line, line_number, &record->k_mag);
    return status;
}

// ---- The one-pass scan of an ordinary line ----
//
// Most lines are complete catalog lines whose five numbers are short
// decimals. For them the separators of the first fields are found 64 bytes
// at a time, each number is read between the separators around it, and
// the newline is searched for only behind the bytes already looked at. Any
// line that is not plainly of that kind is left to the exact scan above,
// which reads it again from its start; so this scan decides nothing,
// prints nothing and may only say "saved, with these values".

// 64 bytes of a line: one bit per byte for the separators, and whether
// the line's text may end among them. Any byte up to the newline's value
// counts for an end (NUL and newline are the ones that do end it), so that
// one comparison finds them all; catalog lines hold no control characters.
struct ByteClasses {
    std::uint64_t separators;
    bool may_hold_text_end;
};

constexpr unsigned char HIGHEST_TEXT_END = '\n';
static_assert('\0' < HIGHEST_TEXT_END);

#if STARSIFT_SSE2

[[gnu::always_inline]] inline ByteClasses classify_bytes(const char* bytes)
{
    const __m128i separator = _mm_set1_epi8(SEPARATOR);
    const __m128i highest_end = _mm_set1_epi8(static_cast<char>(HIGHEST_TEXT_END));
    std::uint64_t separators = 0;
    __m128i text_ends = _mm_setzero_si128();
    for (int part = 0; part < 4; ++part) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
        const auto found = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, separator)));
        separators |= std::uint64_t{found} << (16 * part);
        // Bytes not above the highest end are those left unchanged by the minimum.
        text_ends = _mm_or_si128(text_ends, _mm_cmpeq_epi8(_mm_min_epu8(block, highest_end), block));
    }
    return {separators, _mm_movemask_epi8(text_ends) != 0};
}

#else

// The high bit of every zero byte of `block`, exactly: no borrow crosses
// from one byte into the next.
[[gnu::always_inline]] inline std::uint64_t exact_zero_byte_flags(std::uint64_t block)
{
    constexpr std::uint64_t LOW_BITS = ~HIGH_BITS;
    return ~(((block & LOW_BITS) + LOW_BITS) | block | LOW_BITS);
}

// The high bit of each byte moved to bit 0 to 7, byte 0 to bit 0.
[[gnu::always_inline]] inline std::uint64_t gather_high_bits(std::uint64_t flags)
{
    return ((flags >> 7) * 0x0102040810204080ULL) >> 56;
}

[[gnu::always_inline]] inline ByteClasses classify_bytes(const char* bytes)
{
    // A byte is at most the highest end when adding the rest of 0x80 to its
    // low seven bits leaves the high bit clear and it had none.
    constexpr std::uint64_t END_LIMIT = REPEATED_BYTE * (0x80 - (HIGHEST_TEXT_END + 1));
    std::uint64_t separators = 0;
    std::uint64_t above_ends = HIGH_BITS;
    for (int part = 0; part < 8; ++part) {
        const std::uint64_t block = load_le64(bytes + 8 * part);
        separators |= gather_high_bits(exact_zero_byte_flags(block ^ SEPARATOR_BYTES)) << (8 * part);
        above_ends &= ((block & ~HIGH_BITS) + END_LIMIT) | block;
    }
    return {separators, (above_ends & HIGH_BITS) != HIGH_BITS};
}

#endif

// The separators of one line, handed out from left to right, one window of
// 64 bytes after the other. A window that holds the text's end is not
// used: separators up to the end would do, but lines that short are few.
struct SeparatorFinder {
    const char* window;       // start of the 64 bytes that `separators` covers
    std::uint64_t separators; // those not handed out yet
    bool text_ended;          // the window holds the text's end; no separators
};

[[gnu::always_inline]] inline void find_separators(SeparatorFinder* finder, const char* window)
{
    const ByteClasses classes = classify_bytes(window);
    finder->window = window;
    finder->separators = classes.may_hold_text_end ? 0 : classes.separators;
    finder->text_ended = classes.may_hold_text_end;
}

constexpr std::size_t CLASSIFIED_BYTES = 64;
// The one-pass scan looks only at windows that end before the place where
// a newline makes the line too long; a line whose fields or newline lie
// beyond is left to the exact scan.
constexpr std::size_t ONE_PASS_WINDOWS_END = LINE_TEXT_MAX - 1;
// It reads at most this far from the line's start: the windows, and 8
// bytes from any field's start.
constexpr std::size_t ONE_PASS_READ_SPAN = ONE_PASS_WINDOWS_END + TEXT_PADDING;

// @return the next separator before the line's text may end and within the
//         windows that end by `windows_end`, or nullptr.
[[gnu::always_inline]] inline const char* next_separator(SeparatorFinder* finder, const char* windows_end)
{
    while (finder->separators == 0) {
        const char* const next_window = finder->window + CLASSIFIED_BYTES;
        if (finder->text_ended || next_window > windows_end - CLASSIFIED_BYTES) return nullptr;
        find_separators(finder, next_window);
    }
    const char* const separator = finder->window + std::countr_zero(finder->separators);
    finder->separators &= finder->separators - 1;
    return separator;
}

// @return the `count`-th next separator, or nullptr.
[[gnu::always_inline]] inline const char* pass_separators(SeparatorFinder* finder, int count,
                                                          const char* windows_end)
{
    // Usually all of them are in the current window: drop the ones before.
    std::uint64_t separators = finder->separators;
    for (int before = count - 1; before > 0; --before) separators &= separators - 1;
    if (separators != 0) {
        finder->separators = separators & (separators - 1);
        return finder->window + std::countr_zero(separators);
    }
    const char* separator = nullptr;
    for (int left = count; left > 0; --left) {
        separator = next_separator(finder, windows_end);
        if (separator == nullptr) return nullptr;
    }
    return separator;
}

// Whether any byte of `digit_values` (characters less '0') is not a
// digit's: 10 or more, or wrapped below zero.
[[gnu::always_inline]] inline bool holds_non_digit(std::uint64_t digit_values)
{
    return ((digit_values + NINE_LIMIT) | digit_values) & HIGH_BITS;
}

// Converts the field [text, end) when it is one short decimal that fills
// it: [-]d{1,7}.d{1,7}, or [-]d{1,7}; strtod would read exactly this value
// and stop at `end`.
// @return false, with *value untouched, for any other field.
[[gnu::always_inline]] inline bool convert_short_field(const char* text, const char* end, double* value)
{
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
        *value = exact_quotient(negative, eight_digits_value(integer_values << integer_shift), 0);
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
    std::uint64_t digits = eight_digits_value(last_digits);
    const auto digit_count = integer_digits + static_cast<int>(decimals);
    if (digit_count > 8) {
        const auto first_shift = static_cast<unsigned>(128 - 8 * digit_count);
        digits += eight_digits_value(integer_values << first_shift) * 100000000;
    }
    *value = exact_quotient(negative, digits, static_cast<int>(decimals));
    return true;
}

// The catalog writes positions with 6 decimals and magnitudes with 3. A
// field of that shape, [-]d{1,7}.dddddd or [-]d{1,7}.ddd, is converted
// with shifts known in advance; any other goes to convert_short_field.
// @return as convert_short_field.
template <int DECIMALS>
[[gnu::always_inline]] inline bool convert_catalog_field(const char* text, const char* end, double* value)
{
    static_assert(DECIMALS >= 1 && DECIMALS <= 7);
    const bool negative = *text == '-';
    const char* const digits_start = text + negative;
    const char* const point = end - (DECIMALS + 1);
    const std::ptrdiff_t integer_digits = point - digits_start;
    if (static_cast<std::size_t>(integer_digits - 1) > 6 || *point != '.') {
        return convert_short_field(text, end, value);
    }
    // The field holds one point, so if it is a short decimal at all, this
    // is its integer part and its fraction; the digit tests below decide.
    const std::uint64_t integer_values = load_le64(digits_start) - ASCII_ZEROS;
    const auto integer_shift = static_cast<unsigned>(64 - 8 * integer_digits);
    const std::uint64_t last_digits = ((integer_values << integer_shift) >> (8 * DECIMALS))
                                    | ((load_le64(point + 1) - ASCII_ZEROS) << (64 - 8 * DECIMALS));
    if (holds_non_digit(last_digits)) return false;
    constexpr int INTEGER_ROOM = 8 - DECIMALS; // integer digits that fit beside the decimals
    if (integer_digits <= INTEGER_ROOM) {
        *value = exact_quotient(negative, eight_digits_double(last_digits), DECIMALS);
        return true;
    }
    const std::uint64_t first_digits = integer_values << (64 - 8 * (integer_digits - INTEGER_ROOM));
    if (holds_non_digit(first_digits)) return false;
    *value = exact_quotient(negative, sixteen_digits_double(first_digits, last_digits), DECIMALS);
    return true;
}

constexpr int POSITION_DECIMALS = 6;
constexpr int MAGNITUDE_DECIMALS = 3;

// Reads the number field that starts at `field` and ends at the next
// separator. @return that separator, or nullptr.
template <int DECIMALS>
[[gnu::always_inline]] inline const char* read_short_field(SeparatorFinder* finder, const char* field,
                                                           const char* windows_end, double* value)
{
    const char* const separator = next_separator(finder, windows_end);
    if (separator == nullptr || !convert_catalog_field<DECIMALS>(field, separator, value)) return nullptr;
    return separator;
}

// Scans the line at `line` in one pass when it is an ordinary one: its five
// numbers short decimals, each filling its field, and its newline within
// the accepted length. ONE_PASS_READ_SPAN bytes must be readable at `line`.
// @return the line's length, newline included, with *record filled; or 0,
//         and *record not meaningful, for a line the exact scan must take.
std::size_t scan_ordinary_line(const char* line, StarRecord* record)
{
    const char* const windows_end = line + ONE_PASS_WINDOWS_END;
    SeparatorFinder finder{};
    find_separators(&finder, line);
    const char* end = read_short_field<POSITION_DECIMALS>(&finder, line, windows_end, &record->ra);
    if (end != nullptr) end = read_short_field<POSITION_DECIMALS>(&finder, end + 1, windows_end, &record->dec);
    if (end != nullptr) end = pass_separators(&finder, 4, windows_end);
    if (end != nullptr) end = read_short_field<MAGNITUDE_DECIMALS>(&finder, end + 1, windows_end, &record->j_mag);
    if (end != nullptr) end = pass_separators(&finder, 3, windows_end);
    if (end != nullptr) end = read_short_field<MAGNITUDE_DECIMALS>(&finder, end + 1, windows_end, &record->h_mag);
    if (end != nullptr) end = pass_separators(&finder, 3, windows_end);
    if (end != nullptr) end = read_short_field<MAGNITUDE_DECIMALS>(&finder, end + 1, windows_end, &record->k_mag);
    if (end == nullptr) return 0;
    // No newline and no NUL stands in the windows searched so far; the first
    // newline behind them ends the line, which fgets hands out whole when
    // it comes before the longest line's newline would.
    const char* const rest = finder.window + CLASSIFIED_BYTES;
    const void* newline = std::memchr(rest, '\n', static_cast<std::size_t>(windows_end - rest));
    if (newline == nullptr) return 0;
    return static_cast<std::size_t>(static_cast<const char*>(newline) - line) + 1;
}

// Hands out the input's lines as fgets would with a buffer of
// LINE_TEXT_MAX + 1: up to and including the first newline, but never more
// than LINE_TEXT_MAX characters.
struct LineReader {
    std::FILE* in;
    char* buffer;      // READ_BLOCK_SIZE + LINE_TEXT_MAX + 1 + TEXT_PADDING bytes
    std::size_t begin; // first byte not yet handed out
    std::size_t end;   // one past the last byte read
    bool input_ended;  // the last read came up short: end of input or error
};

// Moves the unread tail to the front and reads one more block behind it.
void refill(LineReader* reader)
{
    const std::size_t tail = reader->end - reader->begin;
    std::memmove(reader->buffer, reader->buffer + reader->begin, tail);
    const std::size_t wanted = READ_BLOCK_SIZE + LINE_TEXT_MAX - tail;
    const std::size_t got = std::fread(reader->buffer + tail, 1, wanted, reader->in);
    reader->begin = 0;
    reader->end = tail + got;
    reader->input_ended = got < wanted;
    // Room for the NUL after the last line and the padding behind it.
    std::memset(reader->buffer + reader->end, 0, 1 + TEXT_PADDING);
}

// Takes the next line from what is buffered. The caller refills first, so
// that more than a longest line is buffered unless the input has ended.
// @return true with the next line in *line and *length; false when no line
//         is left: at the end of the input, or when a read failed (a line
//         cut short by the failure is dropped, as fgets drops it).
bool next_line(LineReader* reader, char** line, std::size_t* length)
{
    char* const start = reader->buffer + reader->begin;
    const std::size_t available = reader->end - reader->begin;
    const std::size_t window = available < LINE_TEXT_MAX ? available : LINE_TEXT_MAX;
    const void* newline = std::memchr(start, '\n', window);
    if (newline == nullptr && available < LINE_TEXT_MAX && !(available > 0 && std::feof(reader->in))) return false;
    *length = newline != nullptr ? static_cast<std::size_t>(static_cast<const char*>(newline) - start) + 1 : window;
    *line = start;
    reader->begin += *length;
    return true;
}

void print_summary(const Counters& counters)
{
    std::printf("%d lines processed.\n", counters.lines_read);
    std::printf("%d bad lines ignored.\n", counters.bad_lines);
    std::printf("%d lines saved.\n", counters.lines_saved);
}

// Appends a good line's column and counts it.
// @return false, after the report, when the write failed.
bool save_column(std::FILE* out, const StarRecord& record, Counters* counters)
{
    if (!write_column(out, record)) {
        std::perror(COLUMN_WRITE_ERROR_PREFIX);
        return false;
    }
    ++counters->lines_saved;
    return true;
}

// Every end of a conversion leaves the number of columns written.
ConvStatus finish(ConvStatus status, const Counters& counters, std::int32_t* lines_saved_out)
{
    *lines_saved_out = counters.lines_saved;
    return status;
}

} // namespace

double parse_number(const char* text, const char** stop) { return convert_number(text, stop); }

ConvStatus skip_fields(char** cursor, int count, std::int32_t line_number)
{
    // Eight bytes at a time, from just after each separator found: the
    // lowest flag of a block is exact, so the search restarts after it.
    char* position = *cursor;
    for (int left = count; left > 0;) {
        const std::uint64_t block = load_le64(position);
        const std::uint64_t flags = zero_byte_flags(block ^ SEPARATOR_BYTES) | zero_byte_flags(block);
        if (flags == 0) {
            position += 8;
            continue;
        }
        position += std::countr_zero(flags) / 8;
        if (*position == '\0') {
            std::fprintf(stderr, "Warning: Line %d is incomplete - not enough fields!\n", line_number);
            std::fflush(stderr);
            return CONV_INCOMPLETE_LINE;
        }
        ++position;
        --left;
    }
    *cursor = position;
    return CONV_OK;
}

ConvStatus diagnose_field_end(const char* stop, const char* line_start, std::int32_t line_number)
{
    ConvStatus status = CONV_UNEXPECTED_CHAR;
    if (*stop == '\0') {
        std::fprintf(stderr, "Warning: Line %d is incomplete - unexpected line end while reading input field.\n",
                     line_number);
        status = CONV_INCOMPLETE_LINE;
    } else {
        const int column = static_cast<int>(stop - line_start) + 1;
        if (stop[0] == '\\' && stop[1] == 'N') {
            std::fprintf(stderr, "Warning: Null field at line %d column %d.\n", line_number, column);
            status = CONV_NULL_FIELD;
        } else {
            std::fprintf(stderr, "Warning: Unexpected character '%c' at line %d column %d.\n", *stop, line_number,
                         column);
        }
    }
    std::fflush(stderr);
    return status;
}

ConvStatus convert_catalog(std::FILE* in, std::FILE* out, std::int32_t* lines_saved_out)
{
    *lines_saved_out = 0;
    Counters counters;
    // Room for a block and the unread tail of the one before it (refill
    // never fills past READ_BLOCK_SIZE + LINE_TEXT_MAX), the NUL put after
    // each line while it is scanned, and padding.
    char storage[READ_BLOCK_SIZE + LINE_TEXT_MAX + 1 + TEXT_PADDING];
    static_assert(ONE_PASS_READ_SPAN < READ_BLOCK_SIZE + LINE_TEXT_MAX, "a refill always reads something");
    LineReader reader{in, storage, 0, 0, false};
    StarRecord record{};
    char* line = nullptr;
    std::size_t length = 0;
    for (;;) {
        if (reader.end - reader.begin >= ONE_PASS_READ_SPAN) {
            length = scan_ordinary_line(reader.buffer + reader.begin, &record);
            if (length != 0) {
                reader.begin += length;
                ++counters.lines_read;
                if (!save_column(out, record, &counters)) return finish(CONV_WRITE_ERROR, counters, lines_saved_out);
                continue;
            }
        } else if (!reader.input_ended) {
            refill(&reader); // next_line relies on it
            continue;
        }
        if (!next_line(&reader, &line, &length)) break;
        const std::int32_t line_number = ++counters.lines_read;
        // The text ends at its first NUL, for the length test too.
        if (length == LINE_TEXT_MAX && std::memchr(line, '\0', length) == nullptr) {
            std::fprintf(stderr, "Error: Line %d is too long\n", line_number);
            std::fflush(stderr);
            return finish(CONV_LINE_TOO_LONG, counters, lines_saved_out);
        }
        // The byte after the line is the next line's first: it gives way to
        // the NUL while this line is scanned.
        const char following = line[length];
        line[length] = '\0';
        const ConvStatus scanned = scan_line(line, line_number, &record);
        line[length] = following;
        if (scanned != CONV_OK) {
            ++counters.bad_lines;
            continue;
        }
        if (!save_column(out, record, &counters)) return finish(CONV_WRITE_ERROR, counters, lines_saved_out);
    }
    if (std::feof(in)) {
        print_summary(counters);
        return finish(CONV_OK, counters, lines_saved_out);
    }
    std::fprintf(stderr,
                 "Warning: An error occurred when attempting to read line %d, causing this program to "
                 "terminate prematurely. Output might not be complete\n",
                 counters.lines_read + 1);
    std::fflush(stderr);
    return finish(CONV_READ_ERROR, counters, lines_saved_out);
}
