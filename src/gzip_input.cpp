// Compressed input. The inflation runs on a thread of its own: it reads the
// compressed file, inflates it with ISA-L into a few text blocks, and hands
// each full block to the reading side, which copies it out through the
// text stream's read. The two sides share only the ring of blocks, under
// one lock.
#include "gzip_input.h"

#include <cerrno>
#include <cstdio>

bool starts_with_gzip_magic(std::FILE* in)
{
    const int first = std::getc(in);
    if (first == EOF) return false;
    const int second = first == 0x1F ? std::getc(in) : EOF;
    // The C library takes back more than one byte, in reverse order.
    if (second != EOF) std::ungetc(second, in);
    std::ungetc(first, in);
    return first == 0x1F && second == 0x8B;
}

#if STARSIFT_HAVE_ISAL

#include <isa-l/igzip_lib.h>

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>

#include <pthread.h>

#include <sys/types.h>

namespace {

constexpr std::size_t TEXT_BLOCK_SIZE = std::size_t{1} << 19;
constexpr std::size_t TEXT_BLOCKS = 4;
constexpr std::size_t COMPRESSED_BLOCK_SIZE = std::size_t{1} << 17;

// How the inflation ended, once it has.
enum class Outcome { RUNNING, ENDED, DAMAGED, READ_FAILED };

struct TextBlock {
    unsigned char bytes[TEXT_BLOCK_SIZE];
    std::size_t size;
};

} // namespace

struct GzipInput {
    std::FILE* compressed;
    const char* path;
    std::FILE* text;

    // The ring: blocks [taken, filled) are full and wait to be read; the
    // inflation fills the others. Both counters only grow.
    std::mutex lock;
    std::condition_variable changed;
    TextBlock blocks[TEXT_BLOCKS];
    std::size_t filled;
    std::size_t taken;
    Outcome outcome;
    bool stop;

    std::size_t read_offset; // into the block at `taken`, on the reading side

    // Inflation side only.
    inflate_state state;
    unsigned char input[COMPRESSED_BLOCK_SIZE];
    bool input_ended;

    pthread_t inflater;
    bool inflating; // the thread was started and must be joined
};

namespace {

// Moves the unused compressed bytes to the front and reads more behind
// them, until at least `wanted` bytes are there or the file has ended.
// @return false when the compressed file's read failed.
bool refill_compressed(GzipInput* input, std::size_t wanted)
{
    inflate_state& state = input->state;
    std::memmove(input->input, state.next_in, state.avail_in);
    state.next_in = input->input;
    while (state.avail_in < wanted && !input->input_ended) {
        const std::size_t room = COMPRESSED_BLOCK_SIZE - state.avail_in;
        if (room == 0) break; // a full block: the caller judges what it holds
        const std::size_t got = std::fread(input->input + state.avail_in, 1, room, input->compressed);
        state.avail_in += static_cast<std::uint32_t>(got);
        if (got < room) {
            if (std::ferror(input->compressed)) return false;
            input->input_ended = true;
        }
    }
    return true;
}

void start_member(inflate_state* state)
{
    unsigned char* const next_in = state->next_in;
    const std::uint32_t avail_in = state->avail_in;
    isal_inflate_reset(state);
    state->crc_flag = ISAL_GZIP;
    state->next_in = next_in;
    state->avail_in = avail_in;
}

// Inflates into `block` until it is full or the stream has ended, one way
// or the other. @return RUNNING while there is more to come.
Outcome inflate_block(GzipInput* input, TextBlock* block)
{
    inflate_state& state = input->state;
    state.next_out = block->bytes;
    state.avail_out = static_cast<std::uint32_t>(TEXT_BLOCK_SIZE);
    Outcome outcome = Outcome::RUNNING;
    while (state.avail_out > 0 && outcome == Outcome::RUNNING) {
        if (state.block_state == ISAL_BLOCK_FINISH) {
            // A member ended: the stream ends with the file, or another
            // member follows; anything else is damage.
            if (!refill_compressed(input, 2)) {
                outcome = Outcome::READ_FAILED;
            } else if (state.avail_in == 0) {
                outcome = Outcome::ENDED;
            } else if (state.avail_in >= 2 && state.next_in[0] == 0x1F && state.next_in[1] == 0x8B) {
                start_member(&state);
            } else {
                outcome = Outcome::DAMAGED;
            }
            continue;
        }
        if (state.avail_in == 0) {
            if (!refill_compressed(input, 1)) {
                outcome = Outcome::READ_FAILED;
                continue;
            }
            if (state.avail_in == 0) {
                outcome = Outcome::DAMAGED; // the member is cut short
                continue;
            }
        }
        const std::uint32_t avail_in = state.avail_in;
        const std::uint32_t avail_out = state.avail_out;
        if (isal_inflate(&state) != ISAL_DECOMP_OK) {
            outcome = Outcome::DAMAGED;
        } else if (state.avail_in == avail_in && state.avail_out == avail_out
                   && state.block_state != ISAL_BLOCK_FINISH) {
            // Stuck on a piece too short to decode: more input, if any.
            if (!refill_compressed(input, avail_in + 1)) outcome = Outcome::READ_FAILED;
            else if (state.avail_in == avail_in) outcome = Outcome::DAMAGED;
        }
    }
    block->size = TEXT_BLOCK_SIZE - state.avail_out;
    return outcome;
}

void run_inflation(GzipInput* input)
{
    for (;;) {
        std::size_t slot = 0;
        {
            std::unique_lock<std::mutex> guard(input->lock);
            input->changed.wait(guard, [input] { return input->stop || input->filled - input->taken < TEXT_BLOCKS; });
            if (input->stop) return;
            slot = input->filled % TEXT_BLOCKS;
        }
        const Outcome outcome = inflate_block(input, &input->blocks[slot]);
        {
            const std::lock_guard<std::mutex> guard(input->lock);
            if (input->blocks[slot].size > 0) ++input->filled;
            input->outcome = outcome;
        }
        input->changed.notify_all();
        if (outcome != Outcome::RUNNING) return;
    }
}

void* inflation_thread(void* input)
{
    run_inflation(static_cast<GzipInput*>(input));
    return nullptr;
}

ssize_t read_text(void* cookie, char* buffer, std::size_t size)
{
    auto* input = static_cast<GzipInput*>(cookie);
    std::size_t copied = 0;
    std::unique_lock<std::mutex> guard(input->lock);
    while (copied < size) {
        input->changed.wait(guard, [input] { return input->taken < input->filled || input->outcome != Outcome::RUNNING; });
        if (input->taken == input->filled) {
            // Nothing more will come: the end of the text, or a failure,
            // told once the bytes before it are all out.
            if (copied > 0 || input->outcome == Outcome::ENDED) return static_cast<ssize_t>(copied);
            errno = EIO;
            return -1;
        }
        TextBlock& block = input->blocks[input->taken % TEXT_BLOCKS];
        guard.unlock(); // the inflation does not touch a full block
        const std::size_t count = std::min(size - copied, block.size - input->read_offset);
        std::memcpy(buffer + copied, block.bytes + input->read_offset, count);
        copied += count;
        input->read_offset += count;
        const bool emptied = input->read_offset == block.size;
        guard.lock();
        if (emptied) {
            input->read_offset = 0;
            ++input->taken;
            input->changed.notify_all();
        }
    }
    return static_cast<ssize_t>(copied);
}

int close_text(void* cookie)
{
    auto* input = static_cast<GzipInput*>(cookie);
    {
        const std::lock_guard<std::mutex> guard(input->lock);
        input->stop = true;
    }
    input->changed.notify_all();
    if (input->inflating) pthread_join(input->inflater, nullptr);
    delete input;
    return 0;
}

void write_damage_note(const void* context)
{
    const auto* input = static_cast<const GzipInput*>(context);
    if (input->outcome != Outcome::DAMAGED) return;
    std::fprintf(stderr, "Error: Compressed input is truncated or damaged: %s\n", input->path);
    std::fflush(stderr);
}

} // namespace

bool gzip_input_supported() { return true; }

GzipInput* open_gzip_input(std::FILE* compressed, const char* path)
{
    std::unique_ptr<GzipInput> input(new (std::nothrow) GzipInput{});
    if (!input) {
        errno = ENOMEM;
        return nullptr;
    }
    input->compressed = compressed;
    input->path = path;
    input->outcome = Outcome::RUNNING;
    isal_inflate_init(&input->state);
    input->state.crc_flag = ISAL_GZIP;
    input->state.next_in = input->input;
    input->state.avail_in = 0;

    cookie_io_functions_t functions{};
    functions.read = read_text;
    functions.close = close_text;
    input->text = fopencookie(input.get(), "rb", functions);
    if (input->text == nullptr) return nullptr;
    GzipInput* const started = input.release(); // the text stream owns it now
    const int error = pthread_create(&started->inflater, nullptr, inflation_thread, started);
    if (error != 0) {
        std::fclose(started->text);
        errno = error;
        return nullptr;
    }
    started->inflating = true;
    return started;
}

std::FILE* gzip_text_stream(GzipInput* input) { return input->text; }

ReadFailureNote gzip_damage_note(const GzipInput* input) { return ReadFailureNote{write_damage_note, input}; }

#else

bool gzip_input_supported() { return false; }

GzipInput* open_gzip_input(std::FILE*, const char*)
{
    errno = ENOTSUP;
    return nullptr;
}

std::FILE* gzip_text_stream(GzipInput*) { return nullptr; }

ReadFailureNote gzip_damage_note(const GzipInput*) { return ReadFailureNote{nullptr, nullptr}; }

#endif
