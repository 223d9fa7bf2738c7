// The gzip framing, as RFC 1952 and gzip -d have it: each member is a
// header (magic 1f 8b, method 8, flags without reserved bits, optional
// extra field, name, comment and header CRC), deflate data, and a trailer
// holding the CRC-32 and the length modulo 2^32 of the member's text.
// Members follow one another; zero bytes after the last one are padding,
// and any other byte there is damage.
#include "gzip_producer.h"

#include "platform/input_reads.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace {

constexpr std::size_t COMPRESSED_BLOCK_SIZE = std::size_t{1} << 17;

constexpr unsigned char GZIP_ID1 = 0x1F;
constexpr unsigned char GZIP_ID2 = 0x8B;
constexpr unsigned char METHOD_DEFLATE = 8;
constexpr unsigned FLAG_HCRC = 0x02;
constexpr unsigned FLAG_EXTRA = 0x04;
constexpr unsigned FLAG_NAME = 0x08;
constexpr unsigned FLAG_COMMENT = 0x10;
constexpr unsigned FLAGS_RESERVED = 0xE0;
constexpr std::size_t FIXED_HEADER_BYTES = 10;
constexpr std::size_t TRAILER_BYTES = 8;

// Where the reading of the compressed stream stands.
enum class Phase {
    MEMBER_START,   // a member's header, or after the last member its end
    HEADER_EXTRA,   // the length of the extra field
    SKIP_EXTRA,     // the extra field's bytes
    HEADER_NAME,    // the name, up to its zero byte
    HEADER_COMMENT, // the comment, up to its zero byte
    HEADER_CRC,     // the header's CRC-16
    DEFLATE,        // the member's deflate data
    TRAILER,        // CRC-32 and length
    PADDING,        // zero bytes after the last member
};

std::uint32_t le32(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8
         | static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

} // namespace

struct GzipProducer {
    std::FILE* compressed;
    const Inflater* inflater;
    void* inflation;
    unsigned char input[COMPRESSED_BLOCK_SIZE];
    std::size_t input_begin; // unused compressed bytes are [input_begin, input_end)
    std::size_t input_end;
    bool input_ended; // the compressed file is read to its end
    bool read_failed; // a read of it failed: nothing more is read
    int read_error;   // and its errno
    Phase phase;
    bool first_member;
    unsigned flags;
    std::size_t extra_left;
    std::uint32_t header_crc;                      // of the header bytes so far
    std::uint32_t text_length;                     // modulo 2^32
    const char* refusal;                           // the inflater's, once it refused the data
    std::atomic<std::uintmax_t>* bytes_read;       // nullptr: not counted
    const volatile std::sig_atomic_t* interrupted; // ends a read that waits; nullptr: none
};

namespace {

std::size_t buffered(const GzipProducer& gzip) { return gzip.input_end - gzip.input_begin; }
const unsigned char* unused_input(const GzipProducer& gzip) { return gzip.input + gzip.input_begin; }

// Moves the unused bytes to the front and reads more behind them, until at
// least `wanted` (at most the block) are there, or the file has ended or
// its read failed (the bytes read before the failure are kept).
void read_compressed(GzipProducer* gzip, std::size_t wanted)
{
    const std::size_t kept = buffered(*gzip);
    std::memmove(gzip->input, unused_input(*gzip), kept);
    gzip->input_begin = 0;
    gzip->input_end = kept;
    while (gzip->input_end < wanted && !gzip->input_ended && !gzip->read_failed) {
        const std::size_t room = COMPRESSED_BLOCK_SIZE - gzip->input_end;
        const InputRead read =
            read_input_bytes(gzip->compressed, gzip->input + gzip->input_end, room, gzip->interrupted);
        gzip->input_end += read.size;
        if (gzip->bytes_read != nullptr) gzip->bytes_read->fetch_add(read.size, std::memory_order_relaxed);
        if (read.size < room) {
            gzip->read_failed = read.error != 0;
            gzip->input_ended = !gzip->read_failed;
            gzip->read_error = read.error;
        }
    }
}

// What ends the text where fewer compressed bytes are left than wanted.
InputVerdict shortage(const GzipProducer& gzip, InputVerdict at_end)
{
    return gzip.read_failed ? InputVerdict::READ_FAILED : at_end;
}

// Makes at least `count` (at most the block) compressed bytes available.
// @return MORE when they are there, else what ends the text: a failed
//         read, or (the stream cut short) damage.
InputVerdict need_input(GzipProducer* gzip, std::size_t count)
{
    if (buffered(*gzip) < count) read_compressed(gzip, count);
    return buffered(*gzip) >= count ? InputVerdict::MORE : shortage(*gzip, InputVerdict::DAMAGED);
}

// Takes `count` available bytes of the header into its CRC.
void take_header_bytes(GzipProducer* gzip, std::size_t count)
{
    gzip->header_crc = gzip->inflater->crc32(gzip->header_crc, unused_input(*gzip), count);
    gzip->input_begin += count;
}

// The phase after the optional header fields from `from` on.
Phase next_header_phase(unsigned flags, Phase from)
{
    if (from <= Phase::HEADER_EXTRA && (flags & FLAG_EXTRA) != 0) return Phase::HEADER_EXTRA;
    if (from <= Phase::HEADER_NAME && (flags & FLAG_NAME) != 0) return Phase::HEADER_NAME;
    if (from <= Phase::HEADER_COMMENT && (flags & FLAG_COMMENT) != 0) return Phase::HEADER_COMMENT;
    if (from <= Phase::HEADER_CRC && (flags & FLAG_HCRC) != 0) return Phase::HEADER_CRC;
    return Phase::DEFLATE;
}

// Goes on to the next header field present from `from` on; after the last
// one, the member's deflate data begins, with the inflater made ready.
void go_to_header_field(GzipProducer* gzip, Phase from)
{
    gzip->phase = next_header_phase(gzip->flags, from);
    if (gzip->phase != Phase::DEFLATE) return;
    gzip->inflater->reset(gzip->inflation);
    gzip->text_length = 0;
}

// After a member: the end of the stream, another member, or padding.
// @return MORE to go on (the phase set), or the stream's verdict.
InputVerdict start_member(GzipProducer* gzip)
{
    if (!gzip->first_member) {
        if (buffered(*gzip) == 0) read_compressed(gzip, 1);
        if (buffered(*gzip) == 0) return shortage(*gzip, InputVerdict::END);
        if (*unused_input(*gzip) == 0) {
            gzip->phase = Phase::PADDING;
            return InputVerdict::MORE;
        }
    }
    const InputVerdict available = need_input(gzip, FIXED_HEADER_BYTES);
    if (available != InputVerdict::MORE) return available;
    const unsigned char* header = unused_input(*gzip);
    if (header[0] != GZIP_ID1 || header[1] != GZIP_ID2 || header[2] != METHOD_DEFLATE
        || (header[3] & FLAGS_RESERVED) != 0) {
        return InputVerdict::DAMAGED;
    }
    gzip->flags = header[3];
    gzip->header_crc = 0;
    take_header_bytes(gzip, FIXED_HEADER_BYTES);
    gzip->first_member = false;
    go_to_header_field(gzip, Phase::HEADER_EXTRA);
    return InputVerdict::MORE;
}

// Passes a zero-terminated header field, as far as it is buffered.
// @return MORE, or the verdict of a stream that ends inside it.
InputVerdict pass_header_string(GzipProducer* gzip, Phase after)
{
    const InputVerdict available = need_input(gzip, 1);
    if (available != InputVerdict::MORE) return available;
    const void* zero = std::memchr(unused_input(*gzip), 0, buffered(*gzip));
    if (zero == nullptr) {
        take_header_bytes(gzip, buffered(*gzip));
        return InputVerdict::MORE;
    }
    take_header_bytes(gzip,
                      static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - unused_input(*gzip)) + 1);
    go_to_header_field(gzip, after);
    return InputVerdict::MORE;
}

// One step through the header's optional fields.
InputVerdict read_header_field(GzipProducer* gzip)
{
    switch (gzip->phase) {
    case Phase::HEADER_EXTRA: {
        const InputVerdict available = need_input(gzip, 2);
        if (available != InputVerdict::MORE) return available;
        gzip->extra_left = static_cast<std::size_t>(unused_input(*gzip)[0] | unused_input(*gzip)[1] << 8);
        take_header_bytes(gzip, 2);
        gzip->phase = Phase::SKIP_EXTRA;
        return InputVerdict::MORE;
    }
    case Phase::SKIP_EXTRA: {
        if (gzip->extra_left > 0) {
            const InputVerdict available = need_input(gzip, 1);
            if (available != InputVerdict::MORE) return available;
            const std::size_t count = std::min(gzip->extra_left, buffered(*gzip));
            take_header_bytes(gzip, count);
            gzip->extra_left -= count;
        }
        if (gzip->extra_left == 0) go_to_header_field(gzip, Phase::HEADER_NAME);
        return InputVerdict::MORE;
    }
    case Phase::HEADER_NAME: return pass_header_string(gzip, Phase::HEADER_COMMENT);
    case Phase::HEADER_COMMENT: return pass_header_string(gzip, Phase::HEADER_CRC);
    default: { // HEADER_CRC
        const InputVerdict available = need_input(gzip, 2);
        if (available != InputVerdict::MORE) return available;
        const unsigned stored = static_cast<unsigned>(unused_input(*gzip)[0] | unused_input(*gzip)[1] << 8);
        if (stored != (gzip->header_crc & 0xFFFFu)) return InputVerdict::DAMAGED;
        gzip->input_begin += 2;
        go_to_header_field(gzip, Phase::DEFLATE);
        return InputVerdict::MORE;
    }
    }
}

// Inflates into `out` until it is full or the member's deflate data ended.
// @return MORE to go on, or the verdict that ends the text.
InputVerdict inflate_into(GzipProducer* gzip, unsigned char* out, std::size_t room, std::size_t* produced)
{
    *produced = 0;
    if (buffered(*gzip) == 0) {
        const InputVerdict available = need_input(gzip, 1);
        if (available != InputVerdict::MORE) return available;
    }
    const InflateStep step = gzip->inflater->inflate(gzip->inflation, unused_input(*gzip), buffered(*gzip), out, room);
    gzip->input_begin += step.consumed;
    *produced = step.produced;
    gzip->text_length += static_cast<std::uint32_t>(step.produced);
    if (step.state == InflateState::DAMAGED) {
        gzip->refusal = gzip->inflater->refusal(gzip->inflation);
        return InputVerdict::DAMAGED;
    }
    if (step.state == InflateState::STREAM_END) {
        gzip->phase = Phase::TRAILER;
        return InputVerdict::MORE;
    }
    if (step.consumed == 0 && step.produced == 0) {
        // Stuck on a piece too short to decode: more input, if there is
        // any and room for it; a full block that yields nothing is damage.
        const std::size_t had = buffered(*gzip);
        if (had == COMPRESSED_BLOCK_SIZE) return InputVerdict::DAMAGED;
        return need_input(gzip, had + 1);
    }
    return InputVerdict::MORE;
}

InputVerdict check_trailer(GzipProducer* gzip)
{
    const InputVerdict available = need_input(gzip, TRAILER_BYTES);
    if (available != InputVerdict::MORE) return available;
    const unsigned char* trailer = unused_input(*gzip);
    if (le32(trailer) != gzip->inflater->text_crc(gzip->inflation) || le32(trailer + 4) != gzip->text_length)
        return InputVerdict::DAMAGED;
    gzip->input_begin += TRAILER_BYTES;
    gzip->phase = Phase::MEMBER_START;
    return InputVerdict::MORE;
}

// Zero bytes up to the end of the file; anything else is damage.
InputVerdict pass_padding(GzipProducer* gzip)
{
    for (;;) {
        const unsigned char* bytes = unused_input(*gzip);
        for (std::size_t i = 0; i < buffered(*gzip); ++i) {
            if (bytes[i] != 0) return InputVerdict::DAMAGED;
        }
        gzip->input_begin = gzip->input_end;
        read_compressed(gzip, 1);
        if (buffered(*gzip) == 0) return shortage(*gzip, InputVerdict::END);
    }
}

FillResult fill_text(void* self, char* bytes, std::size_t room)
{
    auto* gzip = static_cast<GzipProducer*>(self);
    auto* out = reinterpret_cast<unsigned char*>(bytes);
    std::size_t filled = 0;
    InputVerdict verdict = InputVerdict::MORE;
    while (filled < room && verdict == InputVerdict::MORE) {
        switch (gzip->phase) {
        case Phase::MEMBER_START: verdict = start_member(gzip); break;
        case Phase::DEFLATE: {
            std::size_t produced = 0;
            verdict = inflate_into(gzip, out + filled, room - filled, &produced);
            filled += produced;
            break;
        }
        case Phase::TRAILER: verdict = check_trailer(gzip); break;
        case Phase::PADDING: verdict = pass_padding(gzip); break;
        default: verdict = read_header_field(gzip); break;
        }
    }
    return FillResult{filled, verdict};
}

} // namespace

GzipProducer* open_gzip_producer(std::FILE* compressed, const InputPrefix& prefix, const Inflater& inflater,
                                 std::atomic<std::uintmax_t>* bytes_read, const volatile std::sig_atomic_t* interrupted)
{
    // Default-initialised: the compressed block is not zeroed.
    std::unique_ptr<GzipProducer> gzip(new GzipProducer);
    std::memcpy(gzip->input, prefix.bytes, prefix.size);
    gzip->input_begin = 0;
    gzip->input_end = prefix.size;
    gzip->input_ended = false;
    gzip->read_failed = prefix.error != 0;
    gzip->read_error = prefix.error;
    gzip->interrupted = interrupted;
    gzip->compressed = compressed;
    gzip->inflater = &inflater;
    gzip->inflation = inflater.create();
    if (gzip->inflation == nullptr) return nullptr;
    gzip->phase = Phase::MEMBER_START;
    gzip->first_member = true;
    gzip->refusal = nullptr;
    gzip->bytes_read = bytes_read;
    if (bytes_read != nullptr) bytes_read->fetch_add(prefix.size, std::memory_order_relaxed);
    return gzip.release();
}

Producer gzip_text_producer(GzipProducer* gzip) { return Producer{fill_text, gzip}; }

const char* inflater_refusal(const GzipProducer* gzip) { return gzip->refusal; }

int gzip_read_error(const GzipProducer* gzip) { return gzip->read_error; }

void close_gzip_producer(GzipProducer* gzip)
{
    if (gzip == nullptr) return;
    gzip->inflater->destroy(gzip->inflation);
    delete gzip;
}
