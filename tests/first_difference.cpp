/*
 * Finds the first place where two runs of matrix values differ and words it for a failure message.
 * Columns given as bytes are decoded into doubles and then take the same path as values already
 * decoded, so both kinds of input are reported alike. An empty result means no difference. The
 * remaining functions turn raw bytes and status values into readable text and keep no state
 * between calls.
 */
#include "first_difference.h"

#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>

namespace {

constexpr std::size_t ROWS = 5;

std::string describe(double value)
{
    // The longest finite value takes 24 characters in each form, so 80 leaves room for both. 17
    // significant digits are enough to tell any two doubles apart.
    char text[80];
    std::snprintf(text, sizeof text, "%a (%.17g)", value, value);
    return text;
}

double le_double(const std::string& bytes, std::size_t offset)
{
    std::uint64_t bits = 0;
    // Goes from byte 7 down to byte 0, so the result does not depend on the host's byte order.
    // Without the unsigned cast, a byte of 0x80 or more could sign-extend over the bits already
    // gathered.
    for (std::size_t i = 8; i-- > 0;) bits = (bits << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return std::bit_cast<double>(bits);
}

std::vector<double> doubles(const std::string& bytes)
{
    std::vector<double> values;
    for (std::size_t offset = 0; offset + 8 <= bytes.size(); offset += 8) values.push_back(le_double(bytes, offset));
    return values;
}

} // namespace

const char* row_name(std::size_t row)
{
    static const char* const names[ROWS] = {"ra", "dec", "j", "h", "k"};
    return row < ROWS ? names[row] : "?";
}

std::string first_value_difference(const std::vector<double>& expected, const std::vector<double>& actual,
                                   const std::vector<int>* line_numbers)
{
    const std::size_t common = expected.size() < actual.size() ? expected.size() : actual.size();
    for (std::size_t i = 0; i < common; ++i) {
        // Compares bits, not values: 0.0 and -0.0 count as different, while a NaN matches a NaN of
        // the same bits.
        if (std::bit_cast<std::uint64_t>(expected[i]) == std::bit_cast<std::uint64_t>(actual[i])) continue;
        // Index 14, for example, is column 2 counted from zero, reported as column 3, and row 14 %
        // 5 = 4, which is k.
        const std::size_t column = i / ROWS;
        std::string where = "column " + std::to_string(column + 1);
        if (line_numbers != nullptr && column < line_numbers->size()) {
            where += " (input line " + std::to_string((*line_numbers)[column]) + ")";
        }
        return where + ", row " + row_name(i % ROWS) + ": expected " + describe(expected[i]) + ", actual "
             + describe(actual[i]);
    }
    // Reached only when the common part is equal, so a differing value is reported ahead of a
    // differing length.
    if (expected.size() != actual.size()) {
        return "expected " + std::to_string(expected.size()) + " values, actual " + std::to_string(actual.size());
    }
    return "";
}

std::string first_column_difference(const std::string& expected, const std::string& actual,
                                    const std::vector<int>* line_numbers)
{
    // Checked before decoding, because doubles() drops a tail shorter than 8 bytes and would hide
    // it.
    if (expected.size() % 8 != 0 || actual.size() % 8 != 0) {
        return "expected " + std::to_string(expected.size()) + " bytes, actual " + std::to_string(actual.size())
             + " (not whole doubles)";
    }
    return first_value_difference(doubles(expected), doubles(actual), line_numbers);
}

std::string hex_dump(const std::string& text)
{
    std::string dump;
    char byte[4];
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::snprintf(byte, sizeof byte, "%02x", static_cast<unsigned char>(text[i]));
        dump += byte;
        // The last byte also ends its row, so a dump that is not empty always ends in a newline.
        dump += (i % 32 == 31 || i + 1 == text.size()) ? '\n' : ' ';
    }
    return dump;
}

std::string status_name(ConversionStatus status)
{
    switch (status) {
    case ConversionStatus::OK: return "OK";
    case ConversionStatus::WRITE_ERROR: return "WRITE_ERROR";
    case ConversionStatus::LINE_TOO_LONG: return "LINE_TOO_LONG";
    case ConversionStatus::READ_ERROR: return "READ_ERROR";
    case ConversionStatus::TOO_MANY_COLUMNS: return "TOO_MANY_COLUMNS";
    case ConversionStatus::INTERRUPTED: return "INTERRUPTED";
    }
    // A value outside the named ones leaves the switch and is shown as its number.
    return std::to_string(static_cast<int>(status));
}

std::string line_status_name(LineStatus status)
{
    switch (status) {
    case LineStatus::GOOD: return "GOOD";
    case LineStatus::INCOMPLETE_LINE: return "INCOMPLETE_LINE";
    case LineStatus::UNEXPECTED_CHARACTER: return "UNEXPECTED_CHARACTER";
    case LineStatus::NULL_FIELD: return "NULL_FIELD";
    }
    return std::to_string(static_cast<int>(status));
}
