// The files behind the standard streams: whether a named file is one (an
// output that is the run's own standard output or error stream would have
// the messages written over its header and columns), and standard input
// read as its bytes are.
#ifndef STARSIFT_PLATFORM_STREAM_FILE_H
#define STARSIFT_PLATFORM_STREAM_FILE_H

#include <cstdio>

// Whether `path` names the file open as `stream`: the same volume and file
// index on Windows, device and serial elsewhere. False where either
// cannot be looked at (a file not there yet has nothing to lose).
bool is_file_of_stream(const char* path, std::FILE* stream);

// Whether `stream` is open on a terminal or another device, such as
// /dev/null, which many runs may share harmlessly; false for a regular
// file, a pipe or a socket, whose bytes would mix with the output's, and
// where the stream cannot be looked at.
bool stream_is_device(std::FILE* stream);

// Has `stream` read its bytes as they are: where the platform has a text
// mode (Windows, whose standard input starts in it), binary is set.
void read_stream_as_binary(std::FILE* stream);

#endif
