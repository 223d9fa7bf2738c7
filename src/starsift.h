// starsift: one 2MASS Point Source Catalog section file in, one Level 4
// MAT-file out (a 5 x N real double matrix named after the section).
//
// Shared types of the driver (main.cpp), the catalog scanner (convert.cpp)
// and the MAT-file writer (matfile.cpp).
#ifndef STARSIFT_H
#define STARSIFT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Longest section name accepted, in bytes, without the terminating NUL.
constexpr std::size_t SECTION_NAME_MAX = 16;

// The five values of one catalog line, in matrix row order. Catalog fields
// 1, 2, 7, 11 and 15.
struct StarRecord {
    double ra;
    double dec;
    double j_mag;
    double h_mag;
    double k_mag;
};
static_assert(sizeof(double) == 8, "MAT-file doubles are 8 bytes");

// Header of the one matrix in the output; see matfile.cpp for the values.
// Serialised field by field (little-endian), never as this struct's memory.
struct MatHeader {
    std::int32_t type;
    std::int32_t mrows;
    std::int32_t ncols;
    std::int32_t imagf;
    std::int32_t namlen;
};

constexpr std::size_t MAT_HEADER_BYTES = 20;
constexpr std::size_t MAT_COLUMN_BYTES = 40;
constexpr std::int32_t MAT_ROWS = 5;
constexpr long MAT_NCOLS_OFFSET = 8;

// Result of the conversion functions. 1, 2 and 6 only ever mark one line as
// bad inside the scanner; convert_catalog returns 0, 3, 4 or 5.
enum ConvStatus {
    CONV_OK = 0,
    CONV_INCOMPLETE_LINE = 1,
    CONV_UNEXPECTED_CHAR = 2,
    CONV_WRITE_ERROR = 3,
    CONV_LINE_TOO_LONG = 4,
    CONV_READ_ERROR = 5,
    CONV_NULL_FIELD = 6,
};

// Longest line text accepted is LINE_TEXT_MAX - 1 characters, newline
// included: a line whose text fills LINE_TEXT_MAX characters is too long.
constexpr std::size_t LINE_TEXT_MAX = 1020;

// The input is read in blocks of this size (exposed for tests that place
// lines across the blocks' edges).
constexpr std::size_t READ_BLOCK_SIZE = std::size_t{1} << 18;

// The scanner reads text in blocks of 8 bytes, so every text it is given
// must stay readable for this many bytes past its terminating NUL.
constexpr std::size_t TEXT_PADDING = 8;

// perror prefix for a column that did not reach the output, whether the
// write failed at once (convert.cpp) or a later flush dropped it (main.cpp).
constexpr char COLUMN_WRITE_ERROR_PREFIX[] = "Error when writing target file";

// ---- MAT-file writing (matfile.cpp). None of these prints anything. ----

// Builds the 20-byte header (type 0, mrows 5, ncols 0, imagf 0,
// namlen strlen(name) + 1) and writes it in one block write.
// @return true if all 20 bytes were accepted by the stream.
bool write_mat_header(std::FILE* out, const char* section_name);

// Writes the section name and its terminating zero byte in one block write.
// @return true if all strlen(name) + 1 bytes were accepted.
bool write_mat_name(std::FILE* out, const char* section_name);

// Appends one 40-byte column: the five doubles, each little-endian.
// @return true if all 40 bytes were accepted.
bool write_column(std::FILE* out, const StarRecord& record);

// Seeks to byte 8, writes ncols as 4 little-endian bytes, seeks to the end;
// stops at the first step that fails.
// @return true if all three steps succeeded.
bool patch_ncols(std::FILE* out, std::int32_t ncols);

// Serialisation helpers, exposed for tests: the exact bytes that the writes
// above hand to the stream.
void encode_mat_header(const MatHeader& header, unsigned char bytes[MAT_HEADER_BYTES]);
void encode_column(const StarRecord& record, unsigned char bytes[MAT_COLUMN_BYTES]);

// ---- Catalog conversion (convert.cpp). ----

// Reads `in` line by line from where it stands to its end, appending one
// column to `out` for every line whose fields 1, 2, 7, 11 and 15 convert to
// numbers that each end at a "|". Every other line gets one warning on
// stderr. At the end of the input prints the three-line summary on stdout.
// Neither stream is opened, closed or repositioned.
// @return CONV_OK when the input was read to its end; CONV_LINE_TOO_LONG,
//         CONV_READ_ERROR or CONV_WRITE_ERROR when it stopped early. In every
//         case *lines_saved_out holds the number of columns appended.
ConvStatus convert_catalog(std::FILE* in, std::FILE* out, std::int32_t* lines_saved_out);

// Moves *cursor past `count` (at least 1) "|" separators, never past the
// end of the text (its NUL; TEXT_PADDING readable bytes must follow it).
// Warns on stderr when the separators run out.
// @return CONV_OK with *cursor at the start of the field `count` fields on,
//         or CONV_INCOMPLETE_LINE (then *cursor is not meaningful).
ConvStatus skip_fields(char** cursor, int count, std::int32_t line_number);

// Explains on stderr why a number conversion stopped at `stop` rather than
// at a separator: the end of the text, the null marker "\N", or another
// character (with its 1-based column in the line starting at `line_start`).
// @return CONV_INCOMPLETE_LINE, CONV_NULL_FIELD or CONV_UNEXPECTED_CHAR.
ConvStatus diagnose_field_end(const char* stop, const char* line_start, std::int32_t line_number);

// Converts the decimal number at `text` exactly as strtod does in the "C"
// locale (same value bits, same stop position), with a fast path for the
// short decimals of the catalog. `text` must be NUL-terminated, with
// TEXT_PADDING readable bytes after the NUL.
// @return the value; *stop is set to the first character after the number,
//         or to `text` when no number could be formed.
double parse_number(const char* text, const char** stop);

#endif
