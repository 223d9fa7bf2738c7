// Catalog line scanner: fields 1, 2, 7, 11 and 15 of every "|"-separated
// line become one 5-row matrix column; a line that cannot be taken whole is
// skipped with one warning.
#include "starsift.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr char SEPARATOR = '|';

struct Counters {
    std::int32_t lines_read = 0;
    std::int32_t bad_lines = 0;
    std::int32_t lines_saved = 0;
};

// Reads one number field starting at *cursor into *value. On success the
// cursor is left on the start of the next field.
// @return CONV_OK, or the status of diagnose_field_end.
ConvStatus read_number_field(char** cursor, const char* line_start, std::int32_t line_number,
                             double* value)
{
    const char* stop = nullptr;
    *value = parse_number(*cursor, &stop);
    if (*stop != SEPARATOR) {
        return diagnose_field_end(stop, line_start, line_number);
    }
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

void print_summary(const Counters& counters)
{
    std::printf("%d lines processed.\n", counters.lines_read);
    std::printf("%d bad lines ignored.\n", counters.bad_lines);
    std::printf("%d lines saved.\n", counters.lines_saved);
}

} // namespace

double parse_number(const char* text, const char** stop)
{
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    *stop = end;
    return value;
}

ConvStatus skip_fields(char** cursor, int count, std::int32_t line_number)
{
    char* position = *cursor;
    for (int passed = 0; passed < count; ++passed) {
        position = std::strchr(position, SEPARATOR);
        if (position == nullptr) {
            std::fprintf(stderr, "Warning: Line %d is incomplete - not enough fields!\n", line_number);
            std::fflush(stderr);
            return CONV_INCOMPLETE_LINE;
        }
        ++position;
    }
    *cursor = position;
    return CONV_OK;
}

ConvStatus diagnose_field_end(const char* stop, const char* line_start, std::int32_t line_number)
{
    ConvStatus status = CONV_UNEXPECTED_CHAR;
    if (*stop == '\0') {
        std::fprintf(stderr,
                     "Warning: Line %d is incomplete - unexpected line end while reading input field.\n",
                     line_number);
        status = CONV_INCOMPLETE_LINE;
    } else {
        const int column = static_cast<int>(stop - line_start) + 1;
        if (stop[0] == '\\' && stop[1] == 'N') {
            std::fprintf(stderr, "Warning: Null field at line %d column %d.\n", line_number, column);
            status = CONV_NULL_FIELD;
        } else {
            std::fprintf(stderr, "Warning: Unexpected character '%c' at line %d column %d.\n", *stop,
                         line_number, column);
        }
    }
    std::fflush(stderr);
    return status;
}

ConvStatus convert_catalog(std::FILE* in, std::FILE* out, std::int32_t* lines_saved_out)
{
    *lines_saved_out = 0;
    Counters counters;
    char line[LINE_TEXT_MAX + 1];
    StarRecord record{};
    while (std::fgets(line, sizeof line, in) != nullptr) {
        const std::int32_t line_number = ++counters.lines_read;
        if (std::strlen(line) == LINE_TEXT_MAX) {
            std::fprintf(stderr, "Error: Line %d is too long\n", line_number);
            std::fflush(stderr);
            *lines_saved_out = counters.lines_saved;
            return CONV_LINE_TOO_LONG;
        }
        if (scan_line(line, line_number, &record) != CONV_OK) {
            ++counters.bad_lines;
            continue;
        }
        if (!write_column(out, record)) {
            std::perror("Error when writing target file");
            *lines_saved_out = counters.lines_saved;
            return CONV_WRITE_ERROR;
        }
        ++counters.lines_saved;
    }
    *lines_saved_out = counters.lines_saved;
    if (std::feof(in)) {
        print_summary(counters);
        return CONV_OK;
    }
    std::fprintf(stderr,
                 "Warning: An error occurred when attempting to read line %d, causing this program to "
                 "terminate prematurely. Output might not be complete\n",
                 counters.lines_read + 1);
    std::fflush(stderr);
    return CONV_READ_ERROR;
}
