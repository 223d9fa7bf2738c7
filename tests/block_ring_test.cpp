// The block ring on a thread of its own: every block reaches the reader
// whole and in order, whichever side is the slower, so that both sides
// wait for the other (the producer for a free slot, the reader for a
// filled one) again and again, and none sleeps through the other's call.
#include "input/block_ring.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t BLOCKS = 2000;
constexpr std::size_t BLOCK_BYTES = 64;

// Block i is i % BLOCK_BYTES + 1 bytes, each the low byte of i; the last
// ends the input. Every `pause_every`-th fill first sleeps a little.
struct NumberedProducer {
    std::size_t next = 0;
    std::size_t pause_every = 0; // 0: never
};

unsigned char block_byte(std::size_t index) { return static_cast<unsigned char>(index & 0xFF); }
std::size_t block_length(std::size_t index) { return index % BLOCK_BYTES + 1; }

void pause_now(std::size_t index, std::size_t every)
{
    if (every != 0 && index % every == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

FillResult fill_numbered(void* self, char* bytes, std::size_t room)
{
    auto* producer = static_cast<NumberedProducer*>(self);
    const std::size_t index = producer->next++;
    pause_now(index, producer->pause_every);
    const std::size_t length = block_length(index);
    EXPECT_LE(length, room);
    std::memset(bytes, block_byte(index), length);
    return FillResult{length, index + 1 == BLOCKS ? InputVerdict::END : InputVerdict::MORE};
}

// What went wrong with block `index` as the reader found it; empty if
// nothing. The block must also stay unchanged while the reader holds it.
std::string fault_in(const InputBlock& block, std::size_t index)
{
    if (block.size != block_length(index)) return "size " + std::to_string(block.size);
    for (std::size_t i = 0; i < block.size; ++i) {
        if (static_cast<unsigned char>(block.bytes[i]) != block_byte(index)) return "byte " + std::to_string(i);
    }
    const InputVerdict expected = index + 1 == BLOCKS ? InputVerdict::END : InputVerdict::MORE;
    return block.verdict == expected ? std::string() : "verdict";
}

TEST(BlockRing, ThreadHandsOverEveryBlockWholeAndInOrder)
{
    struct Pace {
        const char* name;
        std::size_t producer_pause_every;
        std::size_t reader_pause_every;
    };
    const Pace paces[] = {
        {"neither pauses", 0, 0},
        {"the producer is slower", 7, 0},
        {"the reader is slower", 0, 7},
        {"each in turn", 13, 11},
    };
    for (const Pace& pace : paces) {
        SCOPED_TRACE(pace.name);
        NumberedProducer producer{0, pace.producer_pause_every};
        BlockRing ring;
        start_block_ring(&ring, Producer{fill_numbered, &producer}, BLOCK_BYTES, 16, 9, true);
        ASSERT_TRUE(ring.threaded) << "the test needs the producer's thread";
        // The reader holds two blocks at once, as the line cutting does:
        // the one before must stay as it was until it is released.
        InputBlock before = take_block(&ring);
        ASSERT_EQ(fault_in(before, 0), "");
        std::size_t index = 1;
        for (; index < BLOCKS && before.verdict == InputVerdict::MORE; ++index) {
            pause_now(index, pace.reader_pause_every);
            const InputBlock block = take_block(&ring);
            const std::string fault = fault_in(block, index);
            const std::string held = fault_in(before, index - 1);
            release_block(&ring);
            ASSERT_EQ(fault, "") << "block " << index;
            ASSERT_EQ(held, "") << "block " << index - 1 << ", held while the next was taken";
            before = block;
        }
        EXPECT_EQ(index, BLOCKS);
        EXPECT_EQ(before.verdict, InputVerdict::END);
        stop_block_ring(&ring);
    }
}

// The room each fill is given: the first block at most INPUT_BLOCK_SIZE,
// so that an input that comes slowly is converted from early on, and every
// later one the ring's whole block size; on a thread and without one.
TEST(BlockRing, FirstBlockSmallThenFullSize)
{
    struct Rooms {
        std::vector<std::size_t> given;
    };
    const auto note_room = [](void* self, char*, std::size_t room) {
        auto* rooms = static_cast<Rooms*>(self);
        rooms->given.push_back(room);
        return FillResult{room, rooms->given.size() == 4 ? InputVerdict::END : InputVerdict::MORE};
    };
    const std::size_t large = 4 * INPUT_BLOCK_SIZE;
    for (const bool threaded : {true, false}) {
        SCOPED_TRACE(threaded ? "on a thread" : "in the reader's thread");
        Rooms rooms;
        BlockRing ring;
        start_block_ring(&ring, Producer{note_room, &rooms}, large, 16, 9, threaded);
        ASSERT_EQ(ring.threaded, threaded);
        for (InputBlock block = take_block(&ring);; block = take_block(&ring)) {
            release_block(&ring);
            if (block.verdict != InputVerdict::MORE) break;
        }
        stop_block_ring(&ring);
        EXPECT_EQ(rooms.given, (std::vector<std::size_t>{INPUT_BLOCK_SIZE, large, large, large}));
    }
}

// Stopped while the producer waits for a free slot, the ring ends at once.
TEST(BlockRing, StopsWhileTheProducerWaits)
{
    NumberedProducer producer{};
    BlockRing ring;
    start_block_ring(&ring, Producer{fill_numbered, &producer}, BLOCK_BYTES, 16, 9, true);
    ASSERT_TRUE(ring.threaded);
    const InputBlock first = take_block(&ring);
    EXPECT_EQ(fault_in(first, 0), "");
    // With the first block held, the producer fills the others and waits.
    while (true) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        lock_ring(&ring.lock);
        const std::size_t filled = ring.filled;
        unlock_ring(&ring.lock);
        if (filled == RING_BLOCKS) break;
    }
    stop_block_ring(&ring);
    EXPECT_EQ(producer.next, RING_BLOCKS) << "no block filled after the stop";
}

} // namespace
