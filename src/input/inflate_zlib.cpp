// Raw deflate by zlib's inflate.
#include "inflater.h"

#include <zlib.h>

#include <new>

namespace {

// Adapts zlib to the function table that zlib_inflater returns. Each inflation is one heap object,
// made by create and freed by destroy; reset must come before each deflate stream, as it clears
// the CRC that the inflate steps then build up. The CRC sits beside the stream because zlib
// computes no checksum of raw deflate.
struct ZlibInflation {
    z_stream stream;
    std::uint32_t text_crc;
};

void* create_zlib()
{
    // The braces zero the stream: inflateInit2 reads its allocator fields, and null ones select
    // zlib's own allocator.
    auto* inflation = new (std::nothrow) ZlibInflation{};
    if (inflation == nullptr) return nullptr;
    // Negative window bits: raw deflate, the gzip framing is the caller's.
    if (inflateInit2(&inflation->stream, -MAX_WBITS) != Z_OK) {
        delete inflation;
        return nullptr;
    }
    return inflation;
}

void destroy_zlib(void* inflation)
{
    auto* zlib = static_cast<ZlibInflation*>(inflation);
    inflateEnd(&zlib->stream);
    delete zlib;
}

void reset_zlib(void* inflation)
{
    auto* zlib = static_cast<ZlibInflation*>(inflation);
    // Keeps the allocations and the raw mode, so one state serves member after member.
    inflateReset(&zlib->stream);
    zlib->text_crc = 0;
}

std::uint32_t text_crc_zlib(const void* inflation) { return static_cast<const ZlibInflation*>(inflation)->text_crc; }

std::uint32_t crc32_zlib(std::uint32_t crc, const unsigned char* bytes, std::size_t size);

// zlib takes at most 4 GiB a call.
uInt clamp32(std::size_t size) { return size > UINT32_MAX ? UINT32_MAX : static_cast<uInt>(size); }

InflateStep inflate_zlib(void* inflation, const unsigned char* in, std::size_t in_size, unsigned char* out,
                         std::size_t out_size)
{
    auto* zlib = static_cast<ZlibInflation*>(inflation);
    z_stream& stream = zlib->stream;
    stream.next_in = const_cast<unsigned char*>(in); // read only
    stream.avail_in = clamp32(in_size);
    stream.next_out = out;
    stream.avail_out = clamp32(out_size);
    const int result = inflate(&stream, Z_NO_FLUSH);
    const auto consumed = static_cast<std::size_t>(stream.next_in - in);
    const auto produced = static_cast<std::size_t>(stream.next_out - out);
    // Summed before the result is looked at, so the text of a last or damaged step counts too;
    // with nothing produced the CRC stays as it was.
    zlib->text_crc = crc32_zlib(zlib->text_crc, out, produced);
    switch (result) {
    case Z_OK:
    case Z_BUF_ERROR: // no progress possible: more input wanted
        return InflateStep{consumed, produced, InflateState::RUNNING};
    case Z_STREAM_END: return InflateStep{consumed, produced, InflateState::STREAM_END};
    default: return InflateStep{consumed, produced, InflateState::DAMAGED};
    }
}

const char* refusal_zlib(const void* inflation)
{
    // zlib leaves msg null where it has no text for the error.
    const char* message = static_cast<const ZlibInflation*>(inflation)->stream.msg;
    return message != nullptr ? message : "no message";
}

std::uint32_t crc32_zlib(std::uint32_t crc, const unsigned char* bytes, std::size_t size)
{
    // zlib's length is 32 bits wide.
    while (size > 0) {
        // For 5 GiB the first piece is 4294967295 bytes and the second the remaining 1073741825.
        const uInt piece = clamp32(size);
        crc = static_cast<std::uint32_t>(crc32(crc, bytes, piece));
        bytes += piece;
        size -= piece;
    }
    return crc;
}

} // namespace

const Inflater& zlib_inflater()
{
    static constexpr Inflater INFLATER{"zlib",        create_zlib,  destroy_zlib, reset_zlib,
                                       text_crc_zlib, inflate_zlib, refusal_zlib, crc32_zlib};
    return INFLATER;
}
