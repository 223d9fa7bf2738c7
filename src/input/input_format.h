// What kind of input a run was given, told by its first bytes: gzip, a
// compressed format that is not read, or else text.
#ifndef STARSIFT_INPUT_FORMAT_H
#define STARSIFT_INPUT_FORMAT_H

#include <cstddef>
#include <cstdio>

// The first bytes of an input, read to tell its kind; the input's
// producer hands them out first.
struct InputPrefix {
    unsigned char bytes[8];
    std::size_t size; // fewer than 8 only where the input ended or failed
};

// Reads the first bytes of `in`, from where it stands.
InputPrefix read_input_prefix(std::FILE* in);

// Whether the input begins with the gzip magic, 1f 8b.
bool is_gzip(const InputPrefix& prefix);

// The name of the compressed format the input begins with, of those that
// are not read: "bzip2", "xz", "zstd", "zip", "compress" or "7z"; nullptr
// for any other input. No catalog line begins with any of their magics.
const char* unread_compression(const InputPrefix& prefix);

#endif
