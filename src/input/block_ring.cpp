// The ring of input blocks. With a thread, the two sides share only the
// counters, under one lock: a block is written by the producer until it is
// counted as filled, then only read (and its rooms written) by the reader
// until it is released.
#include "block_ring.h"

#include <cstring>

namespace {

char* block_start(const BlockRing& ring, std::size_t slot)
{
    const std::size_t slot_bytes = ring.room_before + ring.block_size + ring.room_after;
    return ring.storage.get() + slot * slot_bytes + ring.room_before;
}

// Fills the slot of block number `index` (no lock needed: the slot is free).
InputBlock fill_slot(BlockRing* ring, std::size_t index)
{
    char* const bytes = block_start(*ring, index % ring->slots);
    const FillResult result = ring->producer.fill(ring->producer.self, bytes, ring->block_size);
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
        ring->blocks[index % ring->slots] = block;
        ++ring->filled;
        unlock_ring(&ring->lock);
        announce_change(&ring->lock);
        if (block.verdict != InputVerdict::MORE) return;
    }
}

void* producer_thread(void* ring)
{
    run_producer(static_cast<BlockRing*>(ring));
    return nullptr;
}

} // namespace

void start_block_ring(BlockRing* ring, Producer producer, std::size_t block_size, std::size_t room_before,
                      std::size_t room_after, bool threaded)
{
    ring->producer = producer;
    ring->block_size = block_size;
    ring->room_before = room_before;
    ring->room_after = room_after;
    // Not zeroed: a block is written before it is read.
    ring->storage.reset(new char[RING_BLOCKS * (room_before + block_size + room_after)]);
    ring->filled = 0;
    ring->taken = 0;
    ring->released = 0;
    ring->stop = false;
    make_ring_lock(&ring->lock);
    // The thread reads `slots`: set before it starts, taken back if it
    // cannot. Without a thread the ring still works, one block at a time.
    ring->slots = RING_BLOCKS;
    ring->threaded = threaded && pthread_create(&ring->thread, nullptr, producer_thread, ring) == 0;
    if (!ring->threaded) ring->slots = UNTHREADED_RING_BLOCKS;
}

InputBlock take_block(BlockRing* ring)
{
    // Without a thread the block is filled now, into the slot after the
    // one the reader holds; only `filled` counts then.
    if (!ring->threaded) return fill_slot(ring, ring->filled++);
    lock_ring(&ring->lock);
    while (ring->taken >= ring->filled) wait_for_change(&ring->lock);
    const InputBlock block = ring->blocks[ring->taken++ % ring->slots];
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
        pthread_join(ring->thread, nullptr);
        ring->threaded = false;
    }
    ring->storage.reset();
}
