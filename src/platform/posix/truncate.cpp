// Cutting an open file short on POSIX systems: ftruncate.
#include "platform/truncate.h"

#include <sys/types.h>
#include <unistd.h>

bool truncate_stream_file(std::FILE* stream, std::int64_t size)
{
    return ftruncate(fileno(stream), static_cast<off_t>(size)) == 0;
}
