// The warnings' flushes: each at once, or in blocks of whole lines.
#include "warning_stream.h"

#include <cstdarg>

namespace {

// A warning's text is far shorter; a longer one (a long path) is written
// straight onto the stream instead.
constexpr std::size_t WARNING_TEXT_BYTES = 1024;

void end_warning(WarningStream* stream, int written)
{
    if (written > 0) stream->unflushed += static_cast<std::size_t>(written);
    if (!stream->flush_each && stream->unflushed < LOG_BLOCK_BYTES) return;
    std::fflush(stream->file);
    stream->unflushed = 0;
}

} // namespace

WarningStream warning_stream(std::FILE* file, bool flush_each) { return WarningStream{file, flush_each, 0}; }

void write_warning(WarningStream* stream, const char* format, ...)
{
    char text[WARNING_TEXT_BYTES];
    std::va_list values;
    va_start(values, format);
    const int length = std::vsnprintf(text, sizeof text, format, values);
    va_end(values);
    int written = -1;
    if (length >= 0 && static_cast<std::size_t>(length) < sizeof text) {
        const auto bytes = static_cast<std::size_t>(length);
        if (std::fwrite(text, 1, bytes, stream->file) == bytes) written = length;
    } else if (length >= 0) {
        va_start(values, format);
        written = std::vfprintf(stream->file, format, values);
        va_end(values);
    }
    end_warning(stream, written);
}

bool use_log_buffer(std::FILE* log, char* buffer)
{
    return std::setvbuf(log, buffer, _IOFBF, LOG_BUFFER_BYTES) == 0;
}
