// A small ring of input blocks between a producer and the line cutting.
// The producer fills the blocks either on a thread of its own, ahead of the
// reader, or in the reader's thread when the reader asks for the next one;
// it may also begin in the reader's thread and go on in its own from a
// block on. The reader sees the same blocks either way.
#ifndef STARSIFT_BLOCK_RING_H
#define STARSIFT_BLOCK_RING_H

#include "input_block.h"
#include "platform/ring_lock.h"
#include "platform/threads.h"
#include "thread_permit.h"

#include <memory>

// Blocks in the ring: with a thread, the producer fills up to two ahead of
// the reader; without one, the reader alternates between two, which stay
// in its cache (measured: a third, idle there, costs a fifth of the time).
constexpr std::size_t RING_BLOCKS = 3;
constexpr std::size_t UNTHREADED_RING_BLOCKS = 2;

// A filled block. `bytes` has `room_before` writable bytes before it (the
// reader puts there the start of a line that began in the block before)
// and `room_after` bytes after `size`, zeros, as the ring was started with.
struct InputBlock {
    char* bytes;
    std::size_t size;
    InputVerdict verdict;
};

struct BlockRing {
    Producer producer;
    std::unique_ptr<char[]> storage;
    std::size_t slot_bytes; // a slot: room before, a block of the size asked for, room after
    std::size_t block_size; // bytes a block is filled with, at most
    std::size_t room_before;
    std::size_t room_after;
    InputBlock blocks[RING_BLOCKS];
    std::size_t slots; // blocks in use: RING_BLOCKS, or UNTHREADED_RING_BLOCKS
    // Block number `index` lies in slot (index - first_index) % slots; the
    // numbering moves on where the thread starts after the first block.
    std::size_t first_index;
    // Where given, the thread is still to start: at the first block taken
    // while the permit allows it.
    const ThreadPermit* permit;
    // With a thread: blocks [released, taken) are the reader's, [taken,
    // filled) wait for it, the others are free. The counters only grow.
    // Without one only `filled` counts.
    std::size_t filled;
    std::size_t taken;
    std::size_t released;
    // Shared with the producer's thread, when there is one.
    bool threaded;
    bool stop;
    RingLock lock;
    Thread thread;
};

// Starts the ring over `producer`, on a thread of its own when `threaded`
// (in the reader's thread where a thread cannot be started), with blocks
// of `block_size` bytes. With `permit` given as well, the thread starts
// only when the reader takes a block while the permit (which must outlive
// the ring) allows it; until
// then the reader's thread fills the blocks, of at most INPUT_BLOCK_SIZE
// bytes, which stay in its cache (measured, sections on two processors:
// 4 % less time than with blocks of 1 MiB).
void start_block_ring(BlockRing* ring, Producer producer, std::size_t block_size, std::size_t room_before,
                      std::size_t room_after, bool threaded, const ThreadPermit* permit = nullptr);

// The next block of the input, waiting for it to be filled. The reader
// takes no block after one whose verdict is not MORE, and holds at most
// two blocks at once.
InputBlock take_block(BlockRing* ring);

// Gives the oldest block the reader holds back to the producer.
void release_block(BlockRing* ring);

// Stops the producer (its thread is joined) and frees the blocks. The input
// the producer reads is not touched afterwards.
void stop_block_ring(BlockRing* ring);

#endif
