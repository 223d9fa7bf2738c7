// The input read as it is.
#include "file_producer.h"

#include "platform/input_reads.h"

#include <cerrno>
#include <cstring>

namespace {

FillResult fill_from_file(void* self, char* bytes, std::size_t room)
{
    static_assert(INPUT_BLOCK_SIZE >= sizeof(InputPrefix::bytes), "the prefix fits in the first block");
    auto* input = static_cast<FileInput*>(self);
    std::size_t got = input->prefix.size;
    std::memcpy(bytes, input->prefix.bytes, got);
    input->prefix.size = 0;
    // Once a read failed nothing more is read: the bytes after the failure
    // would not follow the bytes before it.
    if (input->error != 0) return FillResult{got, InputVerdict::READ_FAILED};
    const InputRead read = read_input_bytes(input->in, bytes + got, room - got, input->interrupted);
    got += read.size;
    if (input->bytes_read != nullptr) input->bytes_read->fetch_add(got, std::memory_order_relaxed);
    if (got == room) return FillResult{got, InputVerdict::MORE};
    // A short read is the input's end only when no read failed: a read
    // that failed after some bytes leaves them, but no end.
    if (read.error == 0) return FillResult{got, InputVerdict::END};
    input->error = read.error;
    return FillResult{got, InputVerdict::READ_FAILED};
}

} // namespace

Producer file_producer(FileInput* input) { return Producer{fill_from_file, input}; }
