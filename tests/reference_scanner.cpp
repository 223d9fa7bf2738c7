/*
 * Converts a whole input held in memory, line by line, into the columns, messages and counts that
 * the real scanner's are compared with. Each line is cut off as fgets would cut it and copied,
 * then a cursor goes through the copy: number_field reads a value and steps over its separator,
 * pass steps over whole fields. The first of them to fail adds the line's one warning, and the
 * line counts as bad.
 */
#include "reference_scanner.h"

#include "input/line_reader.h"
#include "output/star_record.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

std::string str(long long value) { return std::to_string(value); }

// A byte as the warning quotes it: printable ASCII, tab, LF and CR as they
// are, any other byte as \x and two lower-case hex digits.
std::string shown(char character)
{
    // Without the cast a byte such as 0xff is negative where char is signed, and `byte >> 4` would
    // index outside `digits`.
    const auto byte = static_cast<unsigned char>(character);
    if ((byte >= ' ' && byte <= '~') || byte == '\t' || byte == '\n' || byte == '\r') return std::string(1, character);
    const char digits[] = "0123456789abcdef";
    return std::string{'\\', 'x', digits[byte >> 4], digits[byte & 0xF]};
}

bool number_field(char** cursor, const char* line, int number, double* value, std::string* err)
{
    // When strtod converts nothing it returns 0 and sets `stop` to the start of the field. An
    // empty field, with its '|' right there, so counts as 0, while a field of blanks is reported
    // at its first blank.
    char* stop = nullptr;
    *value = std::strtod(*cursor, &stop);
    if (*stop == '|') {
        *cursor = stop + 1;
        return true;
    }
    if (*stop == '\0') {
        *err += "Warning: Line " + str(number) + " is incomplete - unexpected line end while reading input field.\n";
    } else if (stop[0] == '\\' && stop[1] == 'N') {
        *err += "Warning: Null field at line " + str(number) + " column " + str(stop - line + 1) + ".\n";
    } else {
        *err += "Warning: Unexpected character '" + shown(*stop) + "' at line " + str(number) + " column "
              + str(stop - line + 1) + ".\n";
    }
    return false;
}

// strchr stops at the first NUL, so separators behind one are not found. On failure the cursor is
// left null and must not be used again; the && chain in reference_convert sees to that.
bool pass(char** cursor, int count, int number, std::string* err)
{
    for (int i = 0; i < count; ++i) {
        *cursor = std::strchr(*cursor, '|');
        if (*cursor == nullptr) {
            *err += "Warning: Line " + str(number) + " is incomplete - not enough fields!\n";
            return false;
        }
        ++*cursor;
    }
    return true;
}

} // namespace

ReferenceResult reference_convert(const std::uint8_t* input, std::size_t size, bool read_fails)
{
    ReferenceResult result{ConversionStatus::OK, 0, {}, {}, {}, {}};
    int lines_read = 0;
    int bad_lines = 0;
    // A byte-order mark before the first line is no part of it.
    std::size_t position = byte_order_mark_length(reinterpret_cast<const char*>(input), size);
    while (position < size) {
        std::size_t length = std::min<std::size_t>(LINE_TEXT_MAX, size - position);
        const void* newline = std::memchr(input + position, '\n', length);
        if (newline != nullptr) {
            length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(newline) - (input + position)) + 1;
        }
        if (read_fails && newline == nullptr && length < LINE_TEXT_MAX) break; // cut short by the failure
        std::string line(reinterpret_cast<const char*>(input) + position, length);
        position += length;
        const int number = ++lines_read;
        // strlen ends at the first NUL, so a full-length read that holds one is not too long. The
        // newline counts: 1019 characters and a newline are too long.
        if (std::strlen(line.c_str()) == LINE_TEXT_MAX) {
            result.err += "Error: Line " + str(number) + " is too long\n";
            result.status = ConversionStatus::LINE_TOO_LONG;
            return result;
        }
        char* cursor = line.data();
        StarRecord r{};
        // After field 2 the cursor is at field 3, and four separators on is field 7; from 8 and
        // from 12, three more lead to 11 and 15.
        const bool good = number_field(&cursor, line.c_str(), number, &r.ra, &result.err)
                       && number_field(&cursor, line.c_str(), number, &r.dec, &result.err)
                       && pass(&cursor, 4, number, &result.err)
                       && number_field(&cursor, line.c_str(), number, &r.j_mag, &result.err)
                       && pass(&cursor, 3, number, &result.err)
                       && number_field(&cursor, line.c_str(), number, &r.h_mag, &result.err)
                       && pass(&cursor, 3, number, &result.err)
                       && number_field(&cursor, line.c_str(), number, &r.k_mag, &result.err);
        if (!good) {
            ++bad_lines;
            continue;
        }
        for (const double value : {r.ra, r.dec, r.j_mag, r.h_mag, r.k_mag}) {
            std::uint64_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            // Low byte first on any host.
            for (int i = 0; i < 8; ++i) result.data += static_cast<char>((bits >> (8 * i)) & 0xFF);
        }
        ++result.lines_saved;
        result.saved_lines.push_back(number);
    }
    if (read_fails) {
        result.err += "Warning: An error occurred when attempting to read line " + str(lines_read + 1)
                    + ", causing this program to terminate prematurely. Output might not be complete\n";
        result.status = ConversionStatus::READ_ERROR;
        return result;
    }
    result.out = str(lines_read) + " lines processed.\n" + str(bad_lines) + " bad lines ignored.\n"
               + str(result.lines_saved) + " lines saved.\n";
    return result;
}
