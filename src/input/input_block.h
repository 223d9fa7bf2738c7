// The input stage's unit: a block of input bytes and the verdict at its
// end. A producer (the file read as it is, or a gzip stream inflated) fills
// blocks; the block ring (block_ring.h) hands them to the line cutting
// (line_reader.h). Nothing here knows of catalog lines or columns.
#ifndef STARSIFT_INPUT_BLOCK_H
#define STARSIFT_INPUT_BLOCK_H

#include <cstddef>

// What follows the last byte of a block.
enum class InputVerdict {
    MORE,        // more blocks come
    END,         // the input ended there, as it should
    READ_FAILED, // reading the input failed there
    DAMAGED,     // a compressed input is truncated or damaged there
};

// The bytes of one block.
struct FillResult {
    std::size_t size;     // bytes put into the room, at most its size
    InputVerdict verdict; // MORE only when more may follow
};

// Fills blocks of input bytes, one after the other, from where the input
// stands. `fill` puts at most `room` bytes at `bytes` and says what follows
// them; after a verdict other than MORE it is not called again. It may run
// on a thread of its own (block_ring.h), so it touches nothing but `self`
// and the input it reads.
struct Producer {
    FillResult (*fill)(void* self, char* bytes, std::size_t room);
    void* self;
};

// The input is produced in blocks of this size. A build may set a smaller
// one (the fuzz targets do, so that short inputs cross block edges).
#ifndef STARSIFT_READ_BLOCK_SIZE
#define STARSIFT_READ_BLOCK_SIZE (std::size_t{1} << 18)
#endif
constexpr std::size_t INPUT_BLOCK_SIZE = STARSIFT_READ_BLOCK_SIZE;

// Inflated text comes in larger blocks: ISA-L's inflate slows down near the
// end of its output room (measured: 4 times the text block takes a twentieth
// off a section's time), while the text read as it is keeps to blocks that
// stay in the reader's cache.
constexpr std::size_t INFLATED_BLOCK_SIZE = 4 * INPUT_BLOCK_SIZE;

// Text read as it is on a thread of its own comes in blocks as large: each
// block handed over costs the waiting thread a wake-up, which a virtual
// machine makes dear (measured, 1.5 M lines from the page cache: 0.165 s
// with 256 KiB blocks, 0.145 s with 1 MiB, 0.136 s with 2 MiB), while the
// blocks no longer stay in one cache either way. Not larger, so that a
// run keeps within 8 MiB of memory (2 MiB blocks took it to 10.5 MiB).
constexpr std::size_t THREADED_TEXT_BLOCK_SIZE = 4 * INPUT_BLOCK_SIZE;

#endif
