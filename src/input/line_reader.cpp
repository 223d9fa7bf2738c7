// Line cutting, fgets-exact, from the input blocks in place.
#include "line_reader.h"

#include <cstring>

namespace {

// The unread rest of the block, shorter than a longest line and without
// its newline, is the start of a line that the next block goes on with: it
// is put right before that block, and the block before is given back.
void move_to_next_block(LineReader* reader)
{
    const std::size_t carried = unread_bytes(*reader);
    const InputBlock next = take_block(reader->ring);
    char* const begin = next.bytes - carried;
    std::memcpy(begin, reader->begin, carried);
    release_block(reader->ring);
    reader->block = next;
    reader->begin = begin;
    reader->end = next.bytes + next.size;
}

} // namespace

LineReader make_line_reader(BlockRing* ring)
{
    const InputBlock first = take_block(ring);
    // A text saved with a byte-order mark (Notepad's UTF-8) has it before
    // its first line, and no part of that line.
    char* const begin = first.bytes + byte_order_mark_length(first.bytes, first.size);
    return LineReader{ring, first, begin, first.bytes + first.size};
}

bool pass_block(LineReader* reader)
{
    if (reader->block.verdict != InputVerdict::MORE) return false;
    const InputBlock next = take_block(reader->ring);
    release_block(reader->ring);
    reader->block = next;
    reader->begin = next.bytes + next.size;
    reader->end = reader->begin;
    return true;
}

bool next_line(LineReader* reader, char** line, std::size_t* length)
{
    for (;;) {
        char* const start = reader->begin;
        const std::size_t available = unread_bytes(*reader);
        const std::size_t window = available < LINE_TEXT_MAX ? available : LINE_TEXT_MAX;
        const void* newline = std::memchr(start, '\n', window);
        if (newline == nullptr && available < LINE_TEXT_MAX) {
            if (reader->block.verdict == InputVerdict::MORE) {
                move_to_next_block(reader);
                continue;
            }
            // A short rest without a newline is a last line only when the
            // input really ended there, not when it failed.
            if (available == 0 || reader->block.verdict != InputVerdict::END) return false;
        }
        *length = newline != nullptr ? static_cast<std::size_t>(static_cast<const char*>(newline) - start) + 1 : window;
        *line = start;
        reader->begin += *length;
        return true;
    }
}
