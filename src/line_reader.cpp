// Line cutting, fgets-exact, from blocks read in place.
#include "line_reader.h"

#include <cstring>

void refill(LineReader* reader)
{
    const std::size_t tail = reader->end - reader->begin;
    std::memmove(reader->buffer, reader->buffer + reader->begin, tail);
    const std::size_t wanted = READ_BLOCK_SIZE + LINE_TEXT_MAX - tail;
    const std::size_t got = std::fread(reader->buffer + tail, 1, wanted, reader->in);
    reader->begin = 0;
    reader->end = tail + got;
    reader->input_ended = got < wanted;
    // Room for the NUL after the last line and the padding behind it.
    std::memset(reader->buffer + reader->end, 0, 1 + TEXT_PADDING);
}

bool next_line(LineReader* reader, char** line, std::size_t* length)
{
    char* const start = reader->buffer + reader->begin;
    const std::size_t available = reader->end - reader->begin;
    const std::size_t window = available < LINE_TEXT_MAX ? available : LINE_TEXT_MAX;
    const void* newline = std::memchr(start, '\n', window);
    // A short rest without a newline is a last line only when the input
    // really ended there, not when a read failed.
    if (newline == nullptr && available < LINE_TEXT_MAX && !(available > 0 && std::feof(reader->in))) return false;
    *length = newline != nullptr ? static_cast<std::size_t>(static_cast<const char*>(newline) - start) + 1 : window;
    *line = start;
    reader->begin += *length;
    return true;
}
