// Cutting an open file short on Windows: the C library's _chsize_s, which
// takes sizes past 2 GiB.
#include "platform/truncate.h"

#include <io.h>

bool truncate_stream_file(std::FILE* stream, std::int64_t size) { return _chsize_s(_fileno(stream), size) == 0; }
