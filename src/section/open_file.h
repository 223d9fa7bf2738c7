// Opening a named file for a run, its input or its output.
#ifndef STARSIFT_OPEN_FILE_H
#define STARSIFT_OPEN_FILE_H

#include <cstdio>

// Opens `path` as fopen does, in `mode`. Where that fails on a folder,
// with or without a "/" or "\" at its end, or where a file is to be made
// under a name that ends in a separator (a "\" only on Windows), errno is
// EISDIR on every platform, as POSIX systems give it (Windows says EACCES
// or EINVAL).
// @return the stream, or nullptr with errno set.
std::FILE* open_file(const char* path, const char* mode);

#endif
