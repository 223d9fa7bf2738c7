// Line cutting: hands out the input's lines exactly as fgets with a
// 1021-byte buffer would, taking them from the input blocks where they lie.
// Only a line that crosses from one block into the next is copied, into the
// room kept before the next block. The conversion loop (convert.cpp) uses
// only the operations below.
#ifndef STARSIFT_LINE_READER_H
#define STARSIFT_LINE_READER_H

#include "block_ring.h"

#include <cstddef>
#include <cstring>

// Longest line text accepted is LINE_TEXT_MAX - 1 characters, newline
// included: a line whose text fills LINE_TEXT_MAX characters is too long.
constexpr std::size_t LINE_TEXT_MAX = 1020;

// The scans read text in blocks of 8 bytes, so every text they are given
// must stay readable for this many bytes past its terminating NUL.
constexpr std::size_t TEXT_PADDING = 8;

// A scan may also read this many bytes before a line's first, and takes
// nothing from them: a load placed by a field's shape may start there
// (kernels/reload_shapes.h). The unread text always has them (below).
constexpr std::size_t TEXT_PADDING_BEFORE = 8;

// EF BB BF: a UTF-8 text's byte-order mark.
constexpr char UTF8_BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";

// The length of the UTF-8 byte-order mark that `bytes` begin with: 3, or 0
// where they begin with none.
inline std::size_t byte_order_mark_length(const char* bytes, std::size_t size)
{
    constexpr std::size_t MARK = sizeof UTF8_BYTE_ORDER_MARK - 1;
    return size >= MARK && std::memcmp(bytes, UTF8_BYTE_ORDER_MARK, MARK) == 0 ? MARK : 0;
}

struct LineReader {
    BlockRing* ring;
    InputBlock block; // the block lines are cut from
    char* begin;      // first byte not yet handed out (maybe in the room before the block)
    char* end;        // one past the block's last byte
};

// A reader of the blocks of `ring`, which must have been started with
// room_before LINE_READER_ROOM_BEFORE and room_after LINE_READER_ROOM_AFTER.
// Takes the first block, and skips a UTF-8 byte-order mark at its start.
constexpr std::size_t LINE_READER_ROOM_BEFORE = LINE_TEXT_MAX - 1;
constexpr std::size_t LINE_READER_ROOM_AFTER = 1 + TEXT_PADDING;
LineReader make_line_reader(BlockRing* ring);
static_assert(LINE_READER_ROOM_BEFORE >= TEXT_PADDING_BEFORE);

// The bytes of the current block not yet handed out, from the next line's
// start; at least TEXT_PADDING + 1 readable bytes (zeros) follow them.
// While lines are left they lie within the block, whose room stands
// before it, so at least TEXT_PADDING_BEFORE readable bytes (of any value)
// stand before them: a line carried into the room is handed out by the
// next_line that carries it.
inline const char* unread_text(const LineReader& reader) { return reader.begin; }
inline std::size_t unread_bytes(const LineReader& reader)
{
    return static_cast<std::size_t>(reader.end - reader.begin);
}

// Hands out the next `length` unread bytes as a line the caller has taken;
// the line must lie before the current block's end.
inline void consume(LineReader* reader, std::size_t length) { reader->begin += length; }

// Takes the next line, moving on to the next block where the rest of the
// current one holds no whole line.
// @return true with the next line in *line and *length (the byte after it
//         may be overwritten while the line is scanned, and must be put
//         back); false when no line is left: at the end of the input, or
//         where it failed (a line cut short by the failure is dropped, as
//         fgets drops it). input_verdict then says which.
bool next_line(LineReader* reader, char** line, std::size_t* length);

// What follows the last block's bytes; MORE while blocks are to come.
inline InputVerdict input_verdict(const LineReader& reader) { return reader.block.verdict; }

// Passes over what is left of the current block and takes the next one,
// cutting no line: called until it returns false, the producer goes
// through the whole input (a gzip stream is inflated to its end, and its
// checks done). No line is handed out afterwards.
// @return true with the next block taken, false where none is to come
//         (input_verdict then says why).
bool pass_block(LineReader* reader);

#endif
