// Reports in perror's form, on any stream.
#include "text/console.h"

#include "text/shown_text.h"

#include <cerrno>
#include <cstring>

// Flushing passes its errno through the first-failure keeper, so a later failure cannot replace
// the cause; reporting takes the error as an argument, independent of errno by then.
void keep_write_error(int* write_error, int error)
{
    if (write_error != nullptr && *write_error == 0) *write_error = error != 0 ? error : EIO;
}

bool flush_error_stream(const Console& console)
{
    // Cleared so that a flush failing without setting errno is kept as EIO, not as an older call's
    // error.
    errno = 0;
    if (std::fflush(console.err) != 0) keep_write_error(console.write_error, errno);
    // The flag is sticky: an earlier failed write gives false even where this flush succeeds.
    return std::ferror(console.err) == 0;
}

void report_errno(std::FILE* err, const char* prefix, int error)
{
    const char* text = std::strerror(error);
    if (prefix != nullptr && prefix[0] != '\0') {
        std::fprintf(err, "%s: %s\n", shown_name(prefix).c_str(), text);
    } else {
        std::fprintf(err, "%s\n", text);
    }
}
