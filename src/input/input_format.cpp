// The input's kind, by its first bytes. They are read, not pushed back: the
// C library promises to push back only one byte.
#include "input_format.h"

#include "platform/input_reads.h"

#include <cstring>

// Takes the input's first bytes once and tells its kind from them by fixed signatures. The prefix
// keeps those bytes, so that a producer can hand them out before it reads on; the tests only look
// at it. The last two functions judge any run of bytes in the same way.
InputPrefix read_input_prefix(std::FILE* in, const volatile std::sig_atomic_t* interrupted)
{
    InputPrefix prefix{};
    const InputRead read =
        read_input_bytes(in, prefix.bytes, sizeof prefix.bytes, input_may_wait(in) ? interrupted : nullptr);
    prefix.size = read.size;
    prefix.error = read.error;
    return prefix;
}

bool is_gzip(const InputPrefix& prefix)
{
    return prefix.size >= 2 && prefix.bytes[0] == 0x1F && prefix.bytes[1] == 0x8B;
}

namespace {

// The size is stored because a signature may hold a zero byte: strlen would give 5 for xz, not 6.
struct Magic {
    const char* format;
    const char* bytes;
    std::size_t size;
};

// The xz literal is split because 7 is a hex digit and would be read into the \xFD escape.
constexpr Magic UNREAD_FORMATS[] = {
    {"xz",
     "\xFD"
     "7zXZ\x00",
     6},
    {"zstd", "\x28\xB5\x2F\xFD", 4},
    {"zip", "PK\x03\x04", 4},
    {"compress", "\x1F\x9D", 2},
    {"7z", "7z\xBC\xAF\x27\x1C", 6},
    {"lz4", "\x04\x22\x4D\x18", 4},
};

bool begins_with(const InputPrefix& prefix, const char* bytes, std::size_t size)
{
    // The size is compared first, so a short input matches nothing.
    return prefix.size >= size && std::memcmp(prefix.bytes, bytes, size) == 0;
}

} // namespace

const char* unread_compression(const InputPrefix& prefix)
{
    // bzip2: "BZh" and the block size, a digit 1 to 9.
    if (begins_with(prefix, "BZh", 3) && prefix.size >= 4 && prefix.bytes[3] >= '1' && prefix.bytes[3] <= '9') {
        return "bzip2";
    }
    for (const Magic& magic : UNREAD_FORMATS) {
        if (begins_with(prefix, magic.bytes, magic.size)) return magic.format;
    }
    return nullptr;
}

bool is_utf16_text(const char* bytes, std::size_t size)
{
    return size >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
}

bool is_markup_page(const char* bytes, std::size_t size)
{
    // strchr also finds the terminating zero of its string, so a zero byte is excluded by hand.
    std::size_t at = 0;
    while (at < size && std::strchr(" \t\r\n\f\v", bytes[at]) != nullptr && bytes[at] != '\0') ++at;
    return at < size && bytes[at] == '<';
}
