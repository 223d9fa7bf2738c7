// The warnings' flushes: each at once, or in blocks of whole lines.
#include "warning_stream.h"

WarningStream warning_stream(std::FILE* file, bool flush_each) { return WarningStream{file, flush_each, 0}; }

void end_warning(WarningStream* stream, int written)
{
    if (written > 0) stream->unflushed += static_cast<std::size_t>(written);
    if (!stream->flush_each && stream->unflushed < LOG_BLOCK_BYTES) return;
    std::fflush(stream->file);
    stream->unflushed = 0;
}

bool use_log_buffer(std::FILE* log, char* buffer)
{
    return std::setvbuf(log, buffer, _IOFBF, LOG_BUFFER_BYTES) == 0;
}
