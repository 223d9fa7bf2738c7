// The least a conversion of text with this output can cost: read the file in
// the same blocks, find each newline, and put one 40-byte column per line
// into a 1 MiB buffer written out whenever it fills, with no field looked
// at, all in one thread. The benchmark times it beside wc -l and starsift.
//
//   write_floor TEXT OUTPUT
#include <cstdio>
#include <cstring>

namespace {

constexpr std::size_t BLOCK = std::size_t{1} << 18;
constexpr std::size_t LONGEST_LINE = 1020;
constexpr std::size_t COLUMN_BYTES = 40;

constexpr std::size_t PIECE = std::size_t{1} << 20;

char text[BLOCK + LONGEST_LINE];
char columns[PIECE];
std::size_t columns_used = 0;

// Writes a column for every whole line in [0, end); @return where the
// unfinished line starts.
std::size_t write_columns(std::size_t end, std::FILE* out)
{
    static const char column[COLUMN_BYTES] = {};
    std::size_t start = 0;
    for (;;) {
        const void* newline = std::memchr(text + start, '\n', end - start);
        if (newline == nullptr) return start;
        if (columns_used + COLUMN_BYTES > PIECE) {
            std::fwrite(columns, 1, columns_used, out);
            columns_used = 0;
        }
        std::memcpy(columns + columns_used, column, COLUMN_BYTES);
        columns_used += COLUMN_BYTES;
        start = static_cast<std::size_t>(static_cast<const char*>(newline) - text) + 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: write_floor TEXT OUTPUT\n", stderr);
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "rb");
    std::FILE* out = std::fopen(argv[2], "wb");
    if (in == nullptr || out == nullptr) {
        std::perror("write_floor");
        return 1;
    }
    std::size_t tail = 0;
    for (;;) {
        const std::size_t got = std::fread(text + tail, 1, sizeof text - tail, in);
        if (got == 0) break;
        const std::size_t start = write_columns(tail + got, out);
        tail = tail + got - start;
        std::memmove(text, text + start, tail);
    }
    std::fwrite(columns, 1, columns_used, out);
    const bool failed = std::ferror(in) || std::fclose(out) != 0;
    if (failed) std::perror("write_floor");
    return failed ? 1 : 0;
}
