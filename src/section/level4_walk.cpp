// Another program's Level 4 MAT-file, walked header by header.
#include "level4_walk.h"

#include "output/matfile.h"

#include <cerrno>
#include <limits>

#include <sys/types.h>

namespace {

constexpr auto HEADER_BYTES = static_cast<std::int64_t>(MAT_HEADER_BYTES);

// The longest part of a name shown; a longer one ends in "...".
constexpr std::size_t NAME_SHOWN = 32;

// One matrix as a header and name give it.
struct Level4Matrix {
    MatHeader header;
    std::string name; // its bytes up to the first zero byte
    std::int64_t end; // where its data ends, saturated at the int64 maximum
};

// Bytes per element of the header's type: its P digit.
std::uint64_t element_bytes(std::int32_t type)
{
    constexpr std::uint64_t BYTES[] = {8, 4, 4, 2, 2, 1}; // double, single, int32, int16, uint16, uint8
    return BYTES[type / 10 % 10];
}

// The data's length, as large as a file can be where the count overflows:
// rows and columns are below 2^31 each, so their product fits in 64 bits,
// the product with element size and parts need not.
std::uint64_t data_bytes(const MatHeader& header)
{
    const std::uint64_t cells = static_cast<std::uint64_t>(header.mrows) * static_cast<std::uint64_t>(header.ncols);
    const std::uint64_t per_cell = element_bytes(header.type) * (header.imagf == 1 ? 2U : 1U);
    constexpr auto most = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return cells > most / per_cell ? most : cells * per_cell;
}

// The matrix at `offset`, where a Level 4 header with a name of at most
// LEVEL4_NAME_MAX bytes lies there; its name may be cut by the file's end.
bool read_matrix(std::FILE* file, std::int64_t size, std::int64_t offset, Level4Matrix* matrix, int* error)
{
    unsigned char bytes[MAT_HEADER_BYTES];
    if (size - offset < HEADER_BYTES) return false;
    if (read_at(file, offset, bytes, sizeof bytes, error) != sizeof bytes) return false;
    MatHeader header{};
    if (!decode_level4_header(bytes, &header) || header.namlen > LEVEL4_NAME_MAX) return false;
    std::vector<unsigned char> name(static_cast<std::size_t>(header.namlen));
    const std::size_t got = read_at(file, offset + HEADER_BYTES, name.data(), name.size(), error);
    if (*error != 0) return false;
    std::size_t length = 0;
    while (length < got && name[length] != 0) ++length;
    constexpr std::uint64_t most = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    const std::uint64_t start = static_cast<std::uint64_t>(offset) + MAT_HEADER_BYTES + name.size();
    const std::uint64_t data = data_bytes(header);
    matrix->header = header;
    matrix->name.assign(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length));
    matrix->end = static_cast<std::int64_t>(data > most - start ? most : start + data);
    return true;
}

// A name as a message may show it: printable ASCII as it is, a backslash
// and every other byte escaped, a long one cut.
std::string shown_name(const std::string& name)
{
    if (name.empty()) return "\"\"";
    constexpr char HEX[] = "0123456789abcdef";
    std::string shown;
    for (std::size_t i = 0; i < name.size() && i < NAME_SHOWN; ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte == '\\') {
            shown += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F) {
            shown += static_cast<char>(byte);
        } else {
            shown += "\\x";
            shown += HEX[byte >> 4];
            shown += HEX[byte & 0xF];
        }
    }
    if (name.size() > NAME_SHOWN) shown += "...";
    return shown;
}

std::string shown_matrix(const Level4Matrix& matrix)
{
    return shown_name(matrix.name) + ", " + std::to_string(matrix.header.mrows) + " x "
         + std::to_string(matrix.header.ncols);
}

} // namespace

std::size_t read_at(std::FILE* file, std::int64_t offset, unsigned char* bytes, std::size_t count, int* error)
{
    *error = 0;
    // fseeko: an offset past 2 GiB is beyond a long on Windows.
    if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) {
        *error = errno != 0 ? errno : EIO;
        return 0;
    }
    const std::size_t got = std::fread(bytes, 1, count, file);
    if (std::ferror(file) != 0) *error = errno != 0 ? errno : EIO;
    return got;
}

Level4Walk walk_level4(std::FILE* file, std::int64_t size, std::int64_t offset)
{
    Level4Walk walk{0, false, false, 0, {}, 0};
    Level4Matrix matrix{};
    while (offset < size && walk.matrices < LEVEL4_MATRICES_WALKED
           && read_matrix(file, size, offset, &matrix, &walk.error)) {
        ++walk.matrices;
        if (walk.matrices <= LEVEL4_MATRICES_NAMED) walk.named.push_back(shown_matrix(matrix));
        if (matrix.end > size) {
            walk.cut_short = true;
            return walk;
        }
        offset = matrix.end;
    }
    if (walk.error != 0) return walk;
    walk.more = walk.matrices == LEVEL4_MATRICES_WALKED && offset < size;
    if (!walk.more) walk.trailing = size - offset;
    return walk;
}

bool level4_matrix_at(std::FILE* file, std::int64_t size, std::int64_t offset)
{
    Level4Matrix matrix{};
    int error = 0;
    if (!read_matrix(file, size, offset, &matrix, &error)) return false;
    const std::int64_t name_end = offset + HEADER_BYTES + matrix.header.namlen;
    const bool name_whole =
        name_end <= size && static_cast<std::int64_t>(matrix.name.size()) == matrix.header.namlen - 1;
    return name_whole && matrix.end <= size;
}

std::string describe_level4(const Level4Walk& walk)
{
    if (walk.matrices == 1) {
        return "holds the matrix " + walk.named[0] + (walk.cut_short ? ", cut short" : "")
             + (walk.trailing > 0 ? ", and " + std::to_string(walk.trailing) + " more bytes" : "");
    }
    std::string words =
        std::string("holds ") + (walk.more ? "at least " : "") + std::to_string(walk.matrices) + " matrices: ";
    const bool all_named = walk.matrices <= LEVEL4_MATRICES_NAMED;
    for (std::size_t i = 0; i < walk.named.size(); ++i) {
        if (i > 0) words += all_named && i + 1 == walk.named.size() ? ", and " : ", ";
        words += walk.named[i];
    }
    if (!all_named) words += ", and " + std::to_string(walk.matrices - LEVEL4_MATRICES_NAMED) + " more";
    if (walk.cut_short) words += ", the last cut short";
    if (walk.trailing > 0) words += ", and " + std::to_string(walk.trailing) + " more bytes";
    return words;
}
