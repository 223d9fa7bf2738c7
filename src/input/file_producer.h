// The producer of an input read as it is: the text of a stream, block by
// block, with no translation.
#ifndef STARSIFT_FILE_PRODUCER_H
#define STARSIFT_FILE_PRODUCER_H

#include "input_block.h"
#include "input_format.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>

// What a file producer reads: the prefix already taken from the stream,
// then the stream from where it stands. Must outlive the producer's use.
struct FileInput {
    std::FILE* in;
    InputPrefix prefix; // handed out first, then emptied
    // Where given, the bytes of the input handed out so far are added to
    // it (another thread may read it for a progress report).
    std::atomic<std::uintmax_t>* bytes_read;
    int error; // errno of the read that failed, on the producer's thread; 0: none
    // Where given, a read that waits for the stream ends once it is
    // non-zero (platform/input_reads.h).
    const volatile std::sig_atomic_t* interrupted = nullptr;
};

// A producer of `input`'s bytes in whole blocks: a short block is the
// last, ended by the stream's end-of-file (END) or by a failed read
// (READ_FAILED, an interrupt's among them).
Producer file_producer(FileInput* input);

#endif
