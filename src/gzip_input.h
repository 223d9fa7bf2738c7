// Compressed input: a gzip stream (one or several members, as gzip -d reads
// them) turned into the text it holds, inflated on a thread of its own and
// handed to the conversion as an ordinary read-only stream. A damaged
// stream is never taken for the end of the input: its text stream's read
// fails, and the note below says why.
#ifndef STARSIFT_GZIP_INPUT_H
#define STARSIFT_GZIP_INPUT_H

#include "convert.h"

#include <cstdio>

// Whether this build reads gzip input (it was built with ISA-L).
bool gzip_input_supported();

// Whether the next two bytes of `in` are the gzip magic, 1f 8b. Whatever is
// read to find out is pushed back, so `in` stands where it stood.
bool starts_with_gzip_magic(std::FILE* in);

// The inflation of one compressed stream; opaque.
struct GzipInput;

// Starts inflating `compressed` from where it stands; `path` names it in
// the damage report. The caller keeps owning `compressed` and closes it
// only after closing the text stream.
// @return the inflation, or nullptr (errno set) when it could not be set up
//         or the build reads no gzip input.
GzipInput* open_gzip_input(std::FILE* compressed, const char* path);

// The text stream of `input`: read-only, yielding the decompressed bytes;
// a read fails (EIO) when the compressed stream is damaged or its own read
// failed. Closing it stops the inflation and frees `input`.
std::FILE* gzip_text_stream(GzipInput* input);

// For the conversion: writes "Error: Compressed input is truncated or
// damaged: <path>" on stderr before the read-failure warning, when the
// read failed on damage rather than on the compressed file's own read.
ReadFailureNote gzip_damage_note(const GzipInput* input);

#endif
