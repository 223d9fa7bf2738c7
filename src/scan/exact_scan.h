// The exact scan: a line taken field by field, as the catalog's rules say,
// with one warning for a line that cannot be taken whole. Every line the
// one-pass scan leaves, and so every line that gets a warning, comes here.
// Every warning about a single line is written here too.
#ifndef STARSIFT_EXACT_SCAN_H
#define STARSIFT_EXACT_SCAN_H

#include "output/star_record.h"
#include "warning_stream.h"

#include <cstdint>

// What the exact scan made of one line: taken, or why not, as the one
// warning the line got says.
enum class LineStatus { GOOD, INCOMPLETE_LINE, UNEXPECTED_CHARACTER, NULL_FIELD };

// Fills *record from the NUL-terminated line text at `line` (TEXT_PADDING
// readable bytes after the NUL): the matrix's fields converted as
// strtod converts them (catalog_fields.h), each required to end at a "|". Nothing is printed
// for a good line; a bad one gets exactly one warning on `warnings`,
// ended there (warning_stream.h).
// @return GOOD with *record filled, or the bad line's status.
LineStatus exact_scan_line(const char* line, std::int64_t line_number, WarningStream* warnings, StarRecord* record);

// Moves *cursor past `count` (at least 1) "|" separators, never past the
// end of the text (its NUL; TEXT_PADDING readable bytes must follow it).
// Warns on `warnings` when the separators run out.
// @return GOOD with *cursor at the start of the field `count` fields on,
//         or INCOMPLETE_LINE (then *cursor is not meaningful).
LineStatus skip_fields(const char** cursor, int count, std::int64_t line_number, WarningStream* warnings);

// Explains on `warnings` why a number conversion stopped at `stop` rather than
// at a separator: the end of the text, the null marker "\N", or another
// character (with its 1-based column in the line starting at `line_start`).
// @return INCOMPLETE_LINE, NULL_FIELD or UNEXPECTED_CHARACTER.
LineStatus diagnose_field_end(const char* stop, const char* line_start, std::int64_t line_number,
                              WarningStream* warnings);

#endif
