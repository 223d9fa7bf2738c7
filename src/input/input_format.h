// What kind of input a run was given, told by its first bytes: gzip, a
// compressed format that is not read, or else text.
#ifndef STARSIFT_INPUT_FORMAT_H
#define STARSIFT_INPUT_FORMAT_H

#include <csignal>
#include <cstddef>
#include <cstdio>

// The first bytes of an input, read to tell its kind; the input's
// producer hands them out first.
struct InputPrefix {
    unsigned char bytes[8];
    std::size_t size; // fewer than 8 only where the input ended or failed
    int error;        // errno of the read that failed (EINTR: an interrupt's); 0: none
};

// Reads the first bytes of `in`, from where it stands. Where `interrupted`
// is given, a read that waits for the stream ends once it is non-zero
// (platform/input_reads.h); fewer bytes are had then.
InputPrefix read_input_prefix(std::FILE* in, const volatile std::sig_atomic_t* interrupted = nullptr);

// Whether the input begins with the gzip magic, 1f 8b.
bool is_gzip(const InputPrefix& prefix);

// The name of the compressed format the input begins with, of those that
// are not read: "bzip2", "xz", "zstd", "zip", "compress", "7z" or "lz4"; nullptr
// for any other input. No catalog line begins with any of their magics.
const char* unread_compression(const InputPrefix& prefix);

// Whether a text begins as UTF-16 does, with its byte-order mark (FF FE
// or FE FF): what Windows PowerShell 5.1's ">" writes.
bool is_utf16_text(const char* bytes, std::size_t size);

// Whether a text is a web page (HTML or XML): optional white space, then
// "<". A failed download saves the server's page under the file's name.
bool is_markup_page(const char* bytes, std::size_t size);

#endif
