// Input reads on Windows: the stream's own. Ctrl-C is handled on a thread
// of its own there, and breaks no read: the run stops once the read in
// hand has returned.
#include "platform/input_reads.h"

#include <cerrno>

#include <io.h>
#include <windows.h>

InputRead read_input_bytes(std::FILE* in, void* bytes, std::size_t count, const volatile std::sig_atomic_t*)
{
    errno = 0;
    const std::size_t got = std::fread(bytes, 1, count, in);
    const int error = got < count && std::ferror(in) ? (errno != 0 ? errno : EIO) : 0;
    return InputRead{got, error};
}

bool input_may_wait(std::FILE* in)
{
    const int fd = _fileno(in);
    if (fd < 0) return false; // no descriptor: the stream's own bytes
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    return handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK;
}
