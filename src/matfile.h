// Level 4 MAT-file writing: the byte layout of the output and the four
// write operations that produce it. None of them prints anything.
#ifndef STARSIFT_MATFILE_H
#define STARSIFT_MATFILE_H

#include "starsift.h"

constexpr std::size_t MAT_HEADER_BYTES = 20;
constexpr std::size_t MAT_COLUMN_BYTES = 40;
constexpr std::int32_t MAT_ROWS = 5;
constexpr long MAT_NCOLS_OFFSET = 8;

// Builds the 20-byte header (type 0, mrows 5, ncols 0, imagf 0,
// namlen strlen(name) + 1) and writes it in one block write.
// @return true if all 20 bytes were accepted by the stream.
bool write_mat_header(std::FILE* out, const char* section_name);

// Writes the section name and its terminating zero byte in one block write.
// @return true if all strlen(name) + 1 bytes were accepted.
bool write_mat_name(std::FILE* out, const char* section_name);

// Seeks to byte 8, writes ncols as 4 little-endian bytes, seeks to the end;
// stops at the first step that fails.
// @return true if all three steps succeeded.
bool patch_ncols(std::FILE* out, std::int32_t ncols);

// The exact bytes of the header and of one column (the five doubles, each
// little-endian); the columns are written through column_writer.h.
void encode_mat_header(const MatHeader& header, unsigned char bytes[MAT_HEADER_BYTES]);
void encode_column(const StarRecord& record, unsigned char bytes[MAT_COLUMN_BYTES]);

#endif
