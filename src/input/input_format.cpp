// The input's kind, by its first bytes. They are read, not pushed back: the
// C library promises to push back only one byte.
#include "input_format.h"

InputPrefix read_input_prefix(std::FILE* in)
{
    InputPrefix prefix{};
    prefix.size = std::fread(prefix.bytes, 1, sizeof prefix.bytes, in);
    return prefix;
}

bool is_gzip(const InputPrefix& prefix)
{
    return prefix.size >= 2 && prefix.bytes[0] == 0x1F && prefix.bytes[1] == 0x8B;
}
