// Level 4 MAT-file writing: one real double matrix of 5 rows, named after
// the catalog section. The layout is header (20 bytes), name (namlen bytes,
// NUL included), then 40 bytes per column, with nothing in between.
// Every multi-byte number is built byte by byte, little-endian, so the file
// is the same whatever the host's byte order.
#include "matfile.h"

#include <cstring>
#include <initializer_list>

#include <sys/types.h>

namespace {

// type = 1000*M + 100*O + 10*P + T; all zero means little-endian IEEE
// doubles in a full numeric matrix.
constexpr std::int32_t MAT_TYPE_LE_DOUBLE_FULL = 0;
constexpr std::int32_t MAT_REAL = 0;

void put_le32(unsigned char* bytes, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    }
}

// One block write of `size` bytes; true only if the whole block was taken.
bool write_block(std::FILE* out, const void* bytes, std::size_t size) { return std::fwrite(bytes, size, 1, out) == 1; }

std::int32_t get_int32(const unsigned char* bytes, bool little_endian)
{
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        const int shift = 8 * (little_endian ? i : 3 - i);
        bits |= static_cast<std::uint32_t>(bytes[i]) << shift;
    }
    return static_cast<std::int32_t>(bits);
}

} // namespace

// type = 1000*M + 100*O + 10*P + T: M the number format (0 to 4), O
// always 0, P the element type (0 to 5), T the matrix kind (0 to 2).
bool decode_level4_header(const unsigned char bytes[MAT_HEADER_BYTES], MatHeader* header)
{
    for (const bool little_endian : {true, false}) {
        const MatHeader read{get_int32(bytes, little_endian), get_int32(bytes + 4, little_endian),
                             get_int32(bytes + 8, little_endian), get_int32(bytes + 12, little_endian),
                             get_int32(bytes + 16, little_endian)};
        const std::int32_t type = read.type;
        const bool known_type =
            type >= 0 && type / 1000 <= 4 && type / 100 % 10 == 0 && type / 10 % 10 <= 5 && type % 10 <= 2;
        if (known_type && read.mrows >= 0 && read.ncols >= 0 && (read.imagf == 0 || read.imagf == 1)
            && read.namlen >= 1) {
            *header = read;
            return true;
        }
    }
    return false;
}

MatLevel mat_file_level(const unsigned char* bytes, std::size_t size)
{
    constexpr char LEVEL5_TEXT[] = "MATLAB";
    if (size >= sizeof LEVEL5_TEXT - 1 && std::memcmp(bytes, LEVEL5_TEXT, sizeof LEVEL5_TEXT - 1) == 0) {
        return MatLevel::LATER;
    }
    MatHeader header{};
    const bool level4 = size >= MAT_HEADER_BYTES && decode_level4_header(bytes, &header);
    return level4 ? MatLevel::LEVEL4 : MatLevel::NONE;
}

bool begins_as_mat_file(const unsigned char* bytes, std::size_t size)
{
    return mat_file_level(bytes, size) != MatLevel::NONE;
}

void encode_mat_header(const MatHeader& header, unsigned char bytes[MAT_HEADER_BYTES])
{
    put_le32(bytes + 0, header.type);
    put_le32(bytes + 4, header.mrows);
    put_le32(bytes + 8, header.ncols);
    put_le32(bytes + 12, header.imagf);
    put_le32(bytes + 16, header.namlen);
}

MatHeader decode_mat_header(const unsigned char bytes[MAT_HEADER_BYTES])
{
    return MatHeader{get_int32(bytes, true), get_int32(bytes + 4, true), get_int32(bytes + 8, true),
                     get_int32(bytes + 12, true), get_int32(bytes + 16, true)};
}

bool write_mat_header(std::FILE* out, const char* section_name)
{
    // The section run refuses names over SECTION_NAME_MAX, so namlen fits easily.
    const MatHeader header{
        MAT_TYPE_LE_DOUBLE_FULL, MAT_ROWS, 0, MAT_REAL, static_cast<std::int32_t>(std::strlen(section_name) + 1),
    };
    unsigned char bytes[MAT_HEADER_BYTES];
    encode_mat_header(header, bytes);
    return write_block(out, bytes, sizeof bytes);
}

bool write_mat_name(std::FILE* out, const char* section_name)
{
    return write_block(out, section_name, std::strlen(section_name) + 1);
}

bool patch_ncols(std::FILE* out, std::int32_t ncols)
{
    unsigned char bytes[4];
    put_le32(bytes, ncols);
    // fseeko: the end of an output past 2 GiB is beyond a long on Windows.
    return fseeko(out, MAT_NCOLS_OFFSET, SEEK_SET) == 0 && write_block(out, bytes, sizeof bytes)
        && fseeko(out, 0, SEEK_END) == 0;
}
