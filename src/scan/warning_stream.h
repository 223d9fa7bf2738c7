// Where the conversion's warnings go, and when they leave the stream's
// buffer, as the console they go to says (console.h). A console shows each
// warning as it comes, so there each one is flushed as it is written; a log
// file the program keeps for itself takes them in blocks instead, each
// ending on a line's end, for a flush per warning costs a write (a system
// call, on Windows a slow console's or a file's) for every one.
//
// A log also keeps only the first LOG_WARNING_BYTES of warnings about
// single lines: a few kilobytes of gzip can hold a gigabyte of empty lines,
// each one a warning, and the log must not fill the disk with them. Past
// the bound the warnings are counted by kind, and the count is written
// when the conversion ends. A console keeps every warning.
#ifndef STARSIFT_WARNING_STREAM_H
#define STARSIFT_WARNING_STREAM_H

#include "text/console.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

// A block of whole lines goes out once the warnings not yet out reach this
// many bytes.
constexpr std::size_t LOG_BLOCK_BYTES = std::size_t{64} << 10;

// The warnings about single lines a log keeps, in bytes of their text.
constexpr std::size_t LOG_WARNING_BYTES = std::size_t{1} << 20;

// The kinds of warning about a single line, as a log counts those it does
// not write.
enum class LineWarning { UNEXPECTED_CHARACTER, NULL_FIELD, INCOMPLETE_LINE };
constexpr std::size_t LINE_WARNING_KINDS = 3;

struct WarningStream {
    std::FILE* file;
    bool flush_each;                           // true: each warning flushed as it is written
    std::size_t unflushed;                     // bytes of warnings written since the last flush
    std::size_t room;                          // bytes of line warnings still written; SIZE_MAX: no bound
    std::int64_t withheld[LINE_WARNING_KINDS]; // line warnings not written, by kind, not yet told
    int* write_error;                          // the console's: where the first failed write's errno goes
};

// A stream of warnings on console.err, none written yet: where the console
// takes each at once, every warning written; where it takes them in
// blocks (a log), its line warnings bounded by LOG_WARNING_BYTES.
WarningStream warning_stream(const Console& console);

// Writes one warning (or another message of the conversion) on `stream`,
// formatted as printf formats `format` with the values after it, and ends
// it: flushed at once where the stream flushes each, else once the
// warnings not yet out reach LOG_BLOCK_BYTES. What stays buffered is the
// stream owner's to flush at its end. The text is formatted first and
// written in one piece: a C library may flush a stream at each fprintf
// (mingw-w64's does), whatever its buffer. Always written, whatever bound;
// never once a write to the stream has failed (its error flag set), so
// that what its file holds stays a prefix of what it was given.
[[gnu::format(printf, 2, 3)]] void write_warning(WarningStream* stream, const char* format, ...);

// Writes a warning about a single line of kind `kind` as write_warning
// does, where the stream's bound leaves room for its whole text; else, and
// for every one after the first that did not fit, only counts it.
[[gnu::format(printf, 3, 4)]] void write_line_warning(WarningStream* stream, LineWarning kind, const char* format, ...);

// Writes the count of the line warnings not written since the last count,
// by kind, as one warning, where there were any; the count starts again
// from zero. Called at the end of a conversion, before its summary; kept
// out of the conversion loops, which inline what they call.
[[gnu::cold, gnu::noinline]] void tell_withheld_warnings(WarningStream* stream);

// Makes `log` fully buffered, in a buffer of the size blocks need, which is
// left in *buffer and must outlive the stream; to be called before
// anything is written to it.
// @return the pace of the warnings on `log`: IN_BLOCKS, or EACH_AT_ONCE
//         where the C library refused the buffer (the stream's own flushes
//         could then cut a line).
WarningPace take_warnings_in_blocks(std::FILE* log, std::unique_ptr<char[]>* buffer);

#endif
