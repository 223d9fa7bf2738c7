// Cutting an open file short: an output's bytes past its last whole
// column go, so that what stays is what its header counts.
#ifndef STARSIFT_PLATFORM_TRUNCATE_H
#define STARSIFT_PLATFORM_TRUNCATE_H

#include <cstdint>
#include <cstdio>

// Cuts the regular file open as `stream` (written, flushed) to `size`
// bytes, no more than it holds.
// @return whether it was cut.
bool truncate_stream_file(std::FILE* stream, std::int64_t size);

#endif
