// The exact scan: a line taken field by field, as the catalog's rules say,
// with one warning for a line that cannot be taken whole. Every line the
// one-pass scan leaves, and so every line that gets a warning, comes here.
// Every warning about a single line is written here too.
#ifndef STARSIFT_EXACT_SCAN_H
#define STARSIFT_EXACT_SCAN_H

#include "starsift.h"
#include "warning_stream.h"

// Fills *record from the NUL-terminated line text at `line` (TEXT_PADDING
// readable bytes after the NUL): fields 1, 2, 7, 11 and 15 converted as
// strtod converts them, each required to end at a "|". Nothing is printed
// for a good line; a bad one gets exactly one warning on `warnings`,
// ended there (warning_stream.h).
// @return CONV_OK with *record filled, or the bad line's status
//         (CONV_INCOMPLETE_LINE, CONV_UNEXPECTED_CHAR or CONV_NULL_FIELD).
ConvStatus exact_scan_line(const char* line, std::int64_t line_number, WarningStream* warnings, StarRecord* record);

// Moves *cursor past `count` (at least 1) "|" separators, never past the
// end of the text (its NUL; TEXT_PADDING readable bytes must follow it).
// Warns on `warnings` when the separators run out.
// @return CONV_OK with *cursor at the start of the field `count` fields on,
//         or CONV_INCOMPLETE_LINE (then *cursor is not meaningful).
ConvStatus skip_fields(const char** cursor, int count, std::int64_t line_number, WarningStream* warnings);

// Explains on `warnings` why a number conversion stopped at `stop` rather than
// at a separator: the end of the text, the null marker "\N", or another
// character (with its 1-based column in the line starting at `line_start`).
// @return CONV_INCOMPLETE_LINE, CONV_NULL_FIELD or CONV_UNEXPECTED_CHAR.
ConvStatus diagnose_field_end(const char* stop, const char* line_start, std::int64_t line_number,
                              WarningStream* warnings);

#endif
