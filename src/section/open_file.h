// Opening a named file for a run, its input or its output.
#ifndef STARSIFT_OPEN_FILE_H
#define STARSIFT_OPEN_FILE_H

#include <cstdio>

// Opens `path` as fopen does, in `mode`. Where that fails on a folder,
// errno is EISDIR, also on Windows, which refuses to open a folder at all
// as if it were locked (EACCES).
// @return the stream, or nullptr with errno set.
std::FILE* open_file(const char* path, const char* mode);

#endif
