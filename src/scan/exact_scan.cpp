// The exact scan, field by field, eight bytes at a time, and the warnings
// about single lines.
#include "exact_scan.h"

#include "catalog_fields.h"
#include "number.h"
#include "scan/kernels/common.h"

#include <bit>
#include <cstdio>

namespace {

// Reads one number field starting at *cursor into *value. On success the
// cursor is left on the start of the next field.
// @return GOOD, or the status of diagnose_field_end.
[[gnu::always_inline]] inline LineStatus read_number_field(const char** cursor, const char* line_start,
                                                           std::int64_t line_number, WarningStream* warnings,
                                                           double* value)
{
    const char* stop = nullptr;
    *value = parse_number(*cursor, &stop);
    if (*stop != kernels::SEPARATOR) return diagnose_field_end(stop, line_start, line_number, warnings);
    *cursor = stop + 1;
    return LineStatus::GOOD;
}

// The text of an unexpected character between the warning's quotes:
// printable ASCII, the tab and the line ends as they are (a newline or CR
// there shows a line cut short), any other byte as "\x1b", so that a
// control byte, DEL or a byte past ASCII (0x9b is an 8-bit CSI) cannot act
// on the terminal that shows the warning.
// @return `text`, NUL-terminated.
const char* shown_character(char character, char (&text)[5])
{
    const auto byte = static_cast<unsigned char>(character);
    const bool as_is = (byte >= 0x20 && byte < 0x7F) || byte == '\n' || byte == '\r' || byte == '\t';
    if (as_is) {
        text[0] = character;
        text[1] = '\0';
    } else {
        std::snprintf(text, sizeof text, "\\x%02x", static_cast<unsigned>(byte));
    }
    return text;
}

} // namespace

LineStatus exact_scan_line(const char* line, std::int64_t line_number, WarningStream* warnings, StarRecord* record)
{
    const char* cursor = line;
    LineStatus status = read_number_field(&cursor, line, line_number, warnings, &record->ra);
    if (status == LineStatus::GOOD) status = read_number_field(&cursor, line, line_number, warnings, &record->dec);
    if (status == LineStatus::GOOD) status = skip_fields(&cursor, fields_between(J_ROW), line_number, warnings);
    if (status == LineStatus::GOOD) status = read_number_field(&cursor, line, line_number, warnings, &record->j_mag);
    if (status == LineStatus::GOOD) status = skip_fields(&cursor, fields_between(H_ROW), line_number, warnings);
    if (status == LineStatus::GOOD) status = read_number_field(&cursor, line, line_number, warnings, &record->h_mag);
    if (status == LineStatus::GOOD) status = skip_fields(&cursor, fields_between(K_ROW), line_number, warnings);
    if (status == LineStatus::GOOD) status = read_number_field(&cursor, line, line_number, warnings, &record->k_mag);
    return status;
}

LineStatus skip_fields(const char** cursor, int count, std::int64_t line_number, WarningStream* warnings)
{
    using namespace kernels;
    // Eight bytes at a time, from just after each separator found: the
    // lowest flag of a block is exact, so the search restarts after it.
    const char* position = *cursor;
    for (int left = count; left > 0;) {
        const std::uint64_t block = load_le64(position);
        const std::uint64_t flags = zero_byte_flags(block ^ SEPARATOR_BYTES) | zero_byte_flags(block);
        if (flags == 0) {
            position += 8;
            continue;
        }
        position += std::countr_zero(flags) / 8;
        if (*position == '\0') {
            write_line_warning(warnings, LineWarning::INCOMPLETE_LINE,
                               "Warning: Line %lld is incomplete - not enough fields!\n",
                               static_cast<long long>(line_number));
            return LineStatus::INCOMPLETE_LINE;
        }
        ++position;
        --left;
    }
    *cursor = position;
    return LineStatus::GOOD;
}

LineStatus diagnose_field_end(const char* stop, const char* line_start, std::int64_t line_number,
                              WarningStream* warnings)
{
    if (*stop == '\0') {
        write_line_warning(warnings, LineWarning::INCOMPLETE_LINE,
                           "Warning: Line %lld is incomplete - unexpected line end while reading input field.\n",
                           static_cast<long long>(line_number));
        return LineStatus::INCOMPLETE_LINE;
    }
    const int column = static_cast<int>(stop - line_start) + 1;
    if (stop[0] == '\\' && stop[1] == 'N') {
        write_line_warning(warnings, LineWarning::NULL_FIELD, "Warning: Null field at line %lld column %d.\n",
                           static_cast<long long>(line_number), column);
        return LineStatus::NULL_FIELD;
    }
    char shown[5];
    write_line_warning(warnings, LineWarning::UNEXPECTED_CHARACTER,
                       "Warning: Unexpected character '%s' at line %lld column %d.\n", shown_character(*stop, shown),
                       static_cast<long long>(line_number), column);
    return LineStatus::UNEXPECTED_CHARACTER;
}
