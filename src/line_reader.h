// Line cutting: hands out the input's lines exactly as fgets with a
// 1021-byte buffer would, from large blocks read in place. The conversion
// loop (convert.cpp) uses only the operations below.
#ifndef STARSIFT_LINE_READER_H
#define STARSIFT_LINE_READER_H

#include <cstddef>
#include <cstdio>

// Longest line text accepted is LINE_TEXT_MAX - 1 characters, newline
// included: a line whose text fills LINE_TEXT_MAX characters is too long.
constexpr std::size_t LINE_TEXT_MAX = 1020;

// The input is read in blocks of this size. A build may set a smaller one
// (the fuzz target does, so that short inputs cross block edges).
#ifndef STARSIFT_READ_BLOCK_SIZE
#define STARSIFT_READ_BLOCK_SIZE (std::size_t{1} << 18)
#endif
constexpr std::size_t READ_BLOCK_SIZE = STARSIFT_READ_BLOCK_SIZE;

// The scans read text in blocks of 8 bytes, so every text they are given
// must stay readable for this many bytes past its terminating NUL.
constexpr std::size_t TEXT_PADDING = 8;

// Bytes of storage a LineReader needs: a block, the unread tail of the one
// before it (a refill never fills past READ_BLOCK_SIZE + LINE_TEXT_MAX), the
// NUL put after each line while it is scanned, and padding.
constexpr std::size_t LINE_READER_STORAGE = READ_BLOCK_SIZE + LINE_TEXT_MAX + 1 + TEXT_PADDING;

struct LineReader {
    std::FILE* in;
    char* buffer;      // LINE_READER_STORAGE bytes
    std::size_t begin; // first byte not yet handed out
    std::size_t end;   // one past the last byte read
    bool input_ended;  // the last read came up short: end of input or error
};

// A reader of `in` (read on from where it stands) over `storage`.
inline LineReader make_line_reader(std::FILE* in, char* storage) { return LineReader{in, storage, 0, 0, false}; }

// The bytes read and not yet handed out, from the next line's start; at
// least TEXT_PADDING + 1 readable bytes (zeros) follow them.
inline const char* unread_text(const LineReader& reader) { return reader.buffer + reader.begin; }
inline std::size_t unread_bytes(const LineReader& reader) { return reader.end - reader.begin; }

// Whether a refill could still bring more input.
inline bool may_refill(const LineReader& reader) { return !reader.input_ended; }

// Hands out the next `length` unread bytes as a line the caller has taken.
inline void consume(LineReader* reader, std::size_t length) { reader->begin += length; }

// Moves the unread tail to the front and reads one more block behind it.
void refill(LineReader* reader);

// Takes the next line from what is buffered. The caller refills first
// while may_refill, so that more than a longest line is buffered unless the
// input has ended.
// @return true with the next line in *line and *length (the byte after it
//         may be overwritten while the line is scanned, and must be put
//         back); false when no line is left: at the end of the input, or
//         when a read failed (a line cut short by the failure is dropped,
//         as fgets drops it). feof(in) then tells the two apart.
bool next_line(LineReader* reader, char** line, std::size_t* length);

#endif
