// One raw-deflate inflater behind one interface, so that the gzip framing
// (gzip_producer.h) is the same whichever library inflates: ISA-L's
// (inflate_isal.cpp) or zlib's (inflate_zlib.cpp). Each file defines its
// inflater only where the build has the library.
#ifndef STARSIFT_INFLATER_H
#define STARSIFT_INFLATER_H

#include <cstddef>
#include <cstdint>

enum class InflateState {
    RUNNING,    // more deflate data, or more room, is wanted
    STREAM_END, // the deflate stream's last block ended
    DAMAGED,    // the data is no valid deflate stream
};

struct InflateStep {
    std::size_t consumed; // input bytes used
    std::size_t produced; // output bytes made
    InflateState state;
};

struct Inflater {
    const char* name;
    // A fresh inflation state, or nullptr when it cannot be had.
    void* (*create)();
    void (*destroy)(void* inflation);
    // Readies the state for a new deflate stream.
    void (*reset)(void* inflation);
    // CRC-32 of the text made since the reset (ISA-L computes it as it
    // inflates).
    std::uint32_t (*text_crc)(const void* inflation);
    // Inflates from `in` into `out`. A step that neither consumes nor
    // produces while RUNNING needs more input than `in` holds.
    InflateStep (*inflate)(void* inflation, const unsigned char* in, std::size_t in_size, unsigned char* out,
                           std::size_t out_size);
    // Why the last step said DAMAGED, in the library's words.
    const char* (*refusal)(const void* inflation);
    // CRC-32 (as gzip computes it) of `size` bytes, continuing from `crc`;
    // for the header's CRC.
    std::uint32_t (*crc32)(std::uint32_t crc, const unsigned char* bytes, std::size_t size);
};

// Each defined only by a build that holds that library (STARSIFT_HAVE_ISAL,
// STARSIFT_HAVE_ZLIB: set only where they are needed, see CMakeLists.txt).
const Inflater& isal_inflater();
const Inflater& zlib_inflater();

#endif
