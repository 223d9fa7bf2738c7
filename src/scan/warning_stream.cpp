// The warnings' flushes: each at once, or in blocks of whole lines; and a
// log's bound on the warnings about single lines.
#include "warning_stream.h"

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <string>

namespace {

// A warning's text is far shorter; a longer one (a long path) is written
// straight onto the stream instead.
constexpr std::size_t WARNING_TEXT_BYTES = 1024;

constexpr std::size_t UNBOUNDED = SIZE_MAX;

// The buffer a log stream needs: a block, and room past it for the longest
// message that completes it (one naming a path) and the few lines around
// the conversion, so that the stream never writes on its own, which would
// cut a line.
constexpr std::size_t LOG_BUFFER_BYTES = 4 * LOG_BLOCK_BYTES;

void end_warning(WarningStream* stream, int written)
{
    // The errno of a failed write is kept for the stream's owner: later,
    // the error flag alone is left of it.
    if (written < 0) keep_write_error(stream->write_error, errno);
    if (written > 0) stream->unflushed += static_cast<std::size_t>(written);
    if (!stream->flush_each && stream->unflushed < LOG_BLOCK_BYTES) return;
    errno = 0;
    if (std::fflush(stream->file) != 0) keep_write_error(stream->write_error, errno);
    stream->unflushed = 0;
}

// Writes the formatted text of `length` bytes (as vsnprintf counted it
// into `text`, of WARNING_TEXT_BYTES) or, where it did not fit there, the
// format again straight onto the stream, and ends the warning; nothing
// once a write to the file has failed. The C library drops a block it
// could not write and takes the next ones: once a full disk has room again
// (another section's partial removed), they would land behind the gap,
// after a line the failure cut. So the file stays a prefix of what it was
// given. Marked as a printf-like function taking its values as a va_list,
// so that the compiler checks the callers' formats rather than warn about
// this one's.
[[gnu::format(printf, 4, 0)]] void put_warning(WarningStream* stream, const char* text, int length, const char* format,
                                               std::va_list values)
{
    if (std::ferror(stream->file) != 0) return;
    int written = -1;
    errno = 0;
    if (length >= 0 && static_cast<std::size_t>(length) < WARNING_TEXT_BYTES) {
        const auto bytes = static_cast<std::size_t>(length);
        if (std::fwrite(text, 1, bytes, stream->file) == bytes) written = length;
    } else if (length >= 0) {
        written = std::vfprintf(stream->file, format, values);
    }
    end_warning(stream, written);
}

// Whether a line warning of `length` bytes is written: while the bound's
// room holds it. Once one does not fit, none after it is written either,
// so that the log keeps the first warnings, in order.
bool takes_line_warning(WarningStream* stream, int length)
{
    if (stream->room == UNBOUNDED) return true;
    const std::size_t bytes = length > 0 ? static_cast<std::size_t>(length) : 0;
    if (bytes > stream->room) {
        stream->room = 0;
        return false;
    }
    stream->room -= bytes;
    return true;
}

// "3 null fields", "1 null field".
std::string counted(std::int64_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

WarningStream warning_stream(const Console& console)
{
    const bool flush_each = console.pace == WarningPace::EACH_AT_ONCE;
    return WarningStream{console.err, flush_each,         0, flush_each ? UNBOUNDED : LOG_WARNING_BYTES,
                         {},          console.write_error};
}

void write_warning(WarningStream* stream, const char* format, ...)
{
    char text[WARNING_TEXT_BYTES];
    std::va_list values;
    va_start(values, format);
    const int length = std::vsnprintf(text, sizeof text, format, values);
    va_end(values);
    va_start(values, format);
    put_warning(stream, text, length, format, values);
    va_end(values);
}

void write_line_warning(WarningStream* stream, LineWarning kind, const char* format, ...)
{
    const auto index = static_cast<std::size_t>(kind);
    // Past the bound nothing is formatted: a bad input may hold millions.
    if (stream->room == 0) {
        ++stream->withheld[index];
        return;
    }
    char text[WARNING_TEXT_BYTES];
    std::va_list values;
    va_start(values, format);
    const int length = std::vsnprintf(text, sizeof text, format, values);
    va_end(values);
    if (!takes_line_warning(stream, length)) {
        ++stream->withheld[index];
        return;
    }
    va_start(values, format);
    put_warning(stream, text, length, format, values);
    va_end(values);
}

void tell_withheld_warnings(WarningStream* stream)
{
    std::int64_t total = 0;
    for (const std::int64_t count : stream->withheld) total += count;
    if (total == 0) return;
    const struct {
        LineWarning kind;
        const char* one;
        const char* many;
    } kinds[] = {
        {LineWarning::UNEXPECTED_CHARACTER, "unexpected character", "unexpected characters"},
        {LineWarning::NULL_FIELD, "null field", "null fields"},
        {LineWarning::INCOMPLETE_LINE, "incomplete line", "incomplete lines"},
    };
    std::string each;
    for (const auto& entry : kinds) {
        const std::int64_t count = stream->withheld[static_cast<std::size_t>(entry.kind)];
        if (count == 0) continue;
        if (!each.empty()) each += ", ";
        each += counted(count, entry.one, entry.many);
    }
    write_warning(stream, "Warning: %s not written (a log keeps the first %d MiB of warnings): %s.\n",
                  counted(total, "more warning", "more warnings").c_str(), static_cast<int>(LOG_WARNING_BYTES >> 20),
                  each.c_str());
    for (std::int64_t& count : stream->withheld) count = 0;
}

WarningPace take_warnings_in_blocks(std::FILE* log, std::unique_ptr<char[]>* buffer)
{
    buffer->reset(new char[LOG_BUFFER_BYTES]);
    if (std::setvbuf(log, buffer->get(), _IOFBF, LOG_BUFFER_BYTES) == 0) return WarningPace::IN_BLOCKS;
    buffer->reset();
    return WarningPace::EACH_AT_ONCE;
}
