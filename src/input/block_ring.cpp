// The ring of input blocks. With a thread, the two sides share only the
// counters, under one lock: a block is written by the producer until it is
// counted as filled, then only read (and its rooms written) by the reader
// until it is released.
#include "block_ring.h"

#include "platform/signals.h"

#include <algorithm>
#include <cstring>

namespace {

char* block_start(const BlockRing& ring, std::size_t slot)
{
    return ring.storage.get() + slot * ring.slot_bytes + ring.room_before;
}

std::size_t slot_of(const BlockRing& ring, std::size_t index) { return (index - ring.first_index) % ring.slots; }

// Fills the slot of block number `index` (no lock needed: the slot is
// free). The first block is at most INPUT_BLOCK_SIZE whatever the blocks'
// size, so that the conversion of an input that comes slowly begins as
// early as with the smallest blocks.
InputBlock fill_slot(BlockRing* ring, std::size_t index)
{
    char* const bytes = block_start(*ring, slot_of(*ring, index));
    const std::size_t room = index == 0 ? std::min(ring->block_size, INPUT_BLOCK_SIZE) : ring->block_size;
    const FillResult result = ring->producer.fill(ring->producer.self, bytes, room);
    std::memset(bytes + result.size, 0, ring->room_after);
    return InputBlock{bytes, result.size, result.verdict};
}

void run_producer(BlockRing* ring)
{
    for (;;) {
        lock_ring(&ring->lock);
        while (!ring->stop && ring->filled - ring->released >= ring->slots) wait_for_change(&ring->lock);
        const bool stopped = ring->stop;
        const std::size_t index = ring->filled;
        unlock_ring(&ring->lock);
        if (stopped) return;
        const InputBlock block = fill_slot(ring, index);
        lock_ring(&ring->lock);
        ring->blocks[slot_of(*ring, index)] = block;
        ++ring->filled;
        unlock_ring(&ring->lock);
        announce_change(&ring->lock);
        if (block.verdict != InputVerdict::MORE) return;
    }
}

// The thread takes the interrupting signals, which the reader's thread may
// have held back before starting it (so that none reaches the reader
// meanwhile): one that came in between is delivered here now.
void producer_thread(void* ring)
{
    unblock_interrupting_signals();
    run_producer(static_cast<BlockRing*>(ring));
}

// The reader's thread has filled blocks [0, filled) in turn in its two
// slots and holds the last one: the producer's thread takes over from the
// next block, over all the slots, numbered so that the held block keeps
// its slot, with blocks of the full size. Where the thread cannot start,
// the reader's thread goes on as it was.
void start_thread_midway(BlockRing* ring)
{
    ring->permit = nullptr;
    const std::size_t filled_block_size = ring->block_size;
    ring->block_size = ring->slot_bytes - ring->room_before - ring->room_after;
    const std::size_t first_index = ring->first_index;
    if (ring->filled > 0) ring->first_index = ring->filled - 1 - slot_of(*ring, ring->filled - 1);
    ring->slots = RING_BLOCKS;
    ring->taken = ring->filled;
    ring->released = ring->filled > 0 ? ring->filled - 1 : 0;
    ring->threaded = start_thread(&ring->thread, producer_thread, ring);
    if (ring->threaded) return;
    ring->first_index = first_index;
    ring->slots = UNTHREADED_RING_BLOCKS;
    ring->block_size = filled_block_size;
}

} // namespace

void start_block_ring(BlockRing* ring, Producer producer, std::size_t block_size, std::size_t room_before,
                      std::size_t room_after, bool threaded, const ThreadPermit* permit)
{
    ring->producer = producer;
    ring->slot_bytes = room_before + block_size + room_after;
    ring->block_size = threaded && permit != nullptr ? std::min(block_size, INPUT_BLOCK_SIZE) : block_size;
    ring->room_before = room_before;
    ring->room_after = room_after;
    // Not zeroed: a block is written before it is read.
    ring->storage.reset(new char[RING_BLOCKS * ring->slot_bytes]);
    ring->filled = 0;
    ring->taken = 0;
    ring->released = 0;
    ring->stop = false;
    ring->first_index = 0;
    ring->permit = threaded ? permit : nullptr;
    make_ring_lock(&ring->lock);
    // The thread reads `slots`: set before it starts, taken back if it
    // cannot. Without a thread the ring still works, one block at a time.
    ring->slots = RING_BLOCKS;
    ring->threaded = threaded && permit == nullptr && start_thread(&ring->thread, producer_thread, ring);
    if (!ring->threaded) ring->slots = UNTHREADED_RING_BLOCKS;
}

InputBlock take_block(BlockRing* ring)
{
    if (ring->permit != nullptr && thread_allowed(*ring->permit)) start_thread_midway(ring);
    // Without a thread the block is filled now, into the slot after the
    // one the reader holds; only `filled` counts then.
    if (!ring->threaded) return fill_slot(ring, ring->filled++);
    lock_ring(&ring->lock);
    while (ring->taken >= ring->filled) wait_for_change(&ring->lock);
    const InputBlock block = ring->blocks[slot_of(*ring, ring->taken)];
    ++ring->taken;
    unlock_ring(&ring->lock);
    return block;
}

void release_block(BlockRing* ring)
{
    if (!ring->threaded) return;
    lock_ring(&ring->lock);
    ++ring->released;
    unlock_ring(&ring->lock);
    announce_change(&ring->lock);
}

void stop_block_ring(BlockRing* ring)
{
    if (ring->threaded) {
        lock_ring(&ring->lock);
        ring->stop = true;
        unlock_ring(&ring->lock);
        announce_change(&ring->lock);
        join_thread(&ring->thread);
        ring->threaded = false;
    }
    ring->storage.reset();
}
