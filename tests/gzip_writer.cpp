// gzip streams for the tests.
#include "gzip_writer.h"

#if STARSIFT_HAVE_ISAL
#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#else
#include <zlib.h>
#endif

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

#if STARSIFT_HAVE_ISAL

// Compresses the whole text in one stateless call, so the output buffer must hold the complete
// member from the start. Level 1 needs a work buffer from the caller, which has to outlive the
// call.
std::string compress(const std::string& text)
{
    std::vector<unsigned char> level_buffer(ISAL_DEF_LVL1_DEFAULT);
    std::string output(text.size() * 2 + 1024, '\0');
    isal_zstream stream{};
    isal_deflate_init(&stream);
    stream.level = 1;
    stream.level_buf = level_buffer.data();
    stream.level_buf_size = static_cast<std::uint32_t>(level_buffer.size());
    // Has the library write the gzip header and trailer itself; gzip_member relies on that header
    // being there to replace.
    stream.gzip_flag = IGZIP_GZIP;
    stream.end_of_stream = 1;
    stream.next_in = reinterpret_cast<std::uint8_t*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<std::uint32_t>(text.size());
    stream.next_out = reinterpret_cast<std::uint8_t*>(output.data());
    stream.avail_out = static_cast<std::uint32_t>(output.size());
    EXPECT_EQ(isal_deflate_stateless(&stream), COMP_OK);
    output.resize(stream.total_out);
    return output;
}

std::uint32_t crc_of(const std::string& bytes)
{
    return crc32_gzip_refl(0, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

#else

std::string compress(const std::string& text)
{
    // Adding 16 to the window bits asks zlib for a gzip wrapper instead of its own.
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 6, Z_DEFLATED, MAX_WBITS + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // The bound is taken after initialisation because it depends on the stream's settings. It lets
    // a single Z_FINISH call reach the end of the stream.
    std::string output(deflateBound(&stream, static_cast<uLong>(text.size())) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(output.data());
    stream.avail_out = static_cast<uInt>(output.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    output.resize(stream.total_out);
    deflateEnd(&stream);
    return output;
}

std::uint32_t crc_of(const std::string& bytes)
{
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

#endif

} // namespace

// Overwriting the header leaves the member valid, since the trailer's checksum and length cover
// only the text.
std::string gzip_member(const std::string& text)
{
    std::string member = compress(text);
    // Both deflates write the same plain header; made plain here whatever
    // they put in its changeable bytes.
    member.replace(0, 10, std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10));
    return member;
}

// Builds the header anew in the order gzip requires: extra field, name, comment, header CRC. The
// flags byte is stored as given, so a bit with no field here, such as 0x01, changes only that
// byte.
std::string gzip_member_with_fields(const std::string& text, unsigned flags, bool wrong_header_crc)
{
    const std::string member = gzip_member(text);
    std::string header = member.substr(0, 10);
    header[3] = static_cast<char>(flags);
    // A little-endian length of 5, then five bytes with a zero among them, hence the explicit size
    // of 7. The literal is split because "\x00cd" would read as one hex escape.
    if (flags & 0x04)
        header += std::string("\x05\x00"
                              "ab\x00"
                              "cd",
                              7);
    // The explicit size keeps the zero that ends the name.
    if (flags & 0x08) header += std::string("psc_aaa\0", 8);
    if (flags & 0x10) header += std::string("a comment\0", 10);
    if (flags & 0x02) {
        // The header CRC is the low 16 bits of the CRC-32 of all header bytes before it, so this
        // step comes last. Flipping bit 0 makes it wrong within the bits that are stored.
        const std::uint32_t crc = crc_of(header) ^ (wrong_header_crc ? 1u : 0u);
        header += static_cast<char>(crc & 0xFF);
        header += static_cast<char>((crc >> 8) & 0xFF);
    }
    return header + member.substr(10);
}
