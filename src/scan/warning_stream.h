// Where the conversion's warnings go, and when they leave the stream's
// buffer. A console shows each warning as it comes, so there each one is
// flushed as it is written; a log file the program keeps for itself takes
// them in blocks instead, each ending on a line's end, for a flush per
// warning costs a write (a system call, on Windows a slow console's or a
// file's) for every one.
#ifndef STARSIFT_WARNING_STREAM_H
#define STARSIFT_WARNING_STREAM_H

#include <cstddef>
#include <cstdio>

// A block of whole lines goes out once the warnings not yet out reach this
// many bytes.
constexpr std::size_t LOG_BLOCK_BYTES = std::size_t{64} << 10;

// The buffer a log stream needs (use_log_buffer): a block, and room past it
// for the longest message that completes it (one naming a path) and the few
// lines around the conversion, so that the stream never writes on its own,
// which would cut a line.
constexpr std::size_t LOG_BUFFER_BYTES = 4 * LOG_BLOCK_BYTES;

struct WarningStream {
    std::FILE* file;
    bool flush_each;       // true: each warning flushed as it is written
    std::size_t unflushed; // bytes of warnings written since the last flush
};

// A stream of warnings on `file`, none written yet.
WarningStream warning_stream(std::FILE* file, bool flush_each);

// Writes one warning (or another message of the conversion) on `stream`,
// formatted as printf formats `format` with the values after it, and ends
// it: flushed at once where the stream flushes each, else once the
// warnings not yet out reach LOG_BLOCK_BYTES. What stays buffered is the
// stream owner's to flush at its end. The text is formatted first and
// written in one piece: a C library may flush a stream at each fprintf
// (mingw-w64's does), whatever its buffer.
[[gnu::format(printf, 2, 3)]] void write_warning(WarningStream* stream, const char* format, ...);

// Makes `log` fully buffered in the LOG_BUFFER_BYTES at `buffer`, which
// must outlive the stream; to be called before anything is written to it.
// @return false where the C library refused the buffer.
bool use_log_buffer(std::FILE* log, char* buffer);

#endif
