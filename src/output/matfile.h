// Level 4 MAT-file writing: the byte layout of the output and the four
// write operations that produce it. None of them prints anything.
#ifndef STARSIFT_MATFILE_H
#define STARSIFT_MATFILE_H

#include "output/star_record.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

constexpr std::size_t MAT_HEADER_BYTES = 20;
constexpr std::size_t MAT_COLUMN_BYTES = 40;
constexpr std::int32_t MAT_ROWS = 5;
constexpr long MAT_NCOLS_OFFSET = 8;
// The most columns a Level 4 MAT-file holds: its ncols is a signed 32-bit count.
constexpr std::int32_t MAT_MAX_COLUMNS = 2147483647;

// The header of one matrix, as it is read and written; see matfile.cpp for
// the values starsift writes. Serialised field by field (little-endian),
// never as this struct's memory.
struct MatHeader {
    std::int32_t type;
    std::int32_t mrows;
    std::int32_t ncols;
    std::int32_t imagf;
    std::int32_t namlen;
};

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

// The header that `bytes` hold where they are a Level 4 header in either
// byte order (little-endian tried first): a known type code, rows and
// columns not negative, imagf 0 or 1, a name of at least its zero byte.
// @return false, `header` untouched, where they are none.
bool decode_level4_header(const unsigned char bytes[MAT_HEADER_BYTES], MatHeader* header);

// The level of MAT-file that `bytes` (the first `size` bytes of a file)
// begin as: Level 4 by its header in either byte order (a type code, rows
// and columns, imagf 0 or 1, a name of at least its zero byte), a later
// level (5 and 7.3) by its text header, which begins "MATLAB", or none.
enum class MatLevel { NONE, LEVEL4, LATER };
MatLevel mat_file_level(const unsigned char* bytes, std::size_t size);

// Whether `bytes` begin as a MAT-file of any level.
bool begins_as_mat_file(const unsigned char* bytes, std::size_t size);

// The exact bytes of the header and of one column (the five doubles, each
// little-endian); the columns are written through column_writer.h.
void encode_mat_header(const MatHeader& header, unsigned char bytes[MAT_HEADER_BYTES]);

// The header that `bytes` hold, read little-endian, as encode_mat_header
// writes it.
MatHeader decode_mat_header(const unsigned char bytes[MAT_HEADER_BYTES]);
// The bytes of `bits` reordered so that, stored in the host's order, they
// lie little-endian.
constexpr std::uint64_t as_little_endian(std::uint64_t bits)
{
    if constexpr (std::endian::native == std::endian::little) return bits;
    std::uint64_t swapped = 0;
    for (int i = 0; i < 8; ++i) swapped |= ((bits >> (8 * i)) & 0xFF) << (56 - 8 * i);
    return swapped;
}

// Inline: it runs once for every column, in the scan's loop. Stored as one
// 8-byte word: a loop of byte stores is not always merged there.
inline void put_le64(unsigned char* bytes, double value)
{
    const std::uint64_t bits = as_little_endian(std::bit_cast<std::uint64_t>(value));
    std::memcpy(bytes, &bits, sizeof bits);
}

inline void encode_column(const StarRecord& record, unsigned char bytes[MAT_COLUMN_BYTES])
{
    put_le64(bytes + 0, record.ra);
    put_le64(bytes + 8, record.dec);
    put_le64(bytes + 16, record.j_mag);
    put_le64(bytes + 24, record.h_mag);
    put_le64(bytes + 32, record.k_mag);
}

#endif
