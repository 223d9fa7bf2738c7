// Input reads on POSIX systems: each read of the descriptor follows a wait
// until it has bytes (or its end), and that wait is a pselect that lets the
// interrupting signals in only while it waits. They are held back from the
// look at the flag to the wait's start, so that one sent between the two
// is taken by the wait itself, which it then ends.
#include "platform/input_reads.h"

#include "interrupting_signals.h"

#include <cerrno>

#include <pthread.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Waits until `fd` has bytes or its end, or until `*interrupted` is set.
// @return 0 once it may be read without waiting, EINTR after an interrupt,
//         or the errno of the wait that failed.
int wait_for_bytes(int fd, const volatile std::sig_atomic_t* interrupted)
{
    if (fd >= FD_SETSIZE) return 0; // the read itself waits
    const sigset_t interrupts = interrupting_signal_set();
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &interrupts, &before);
    const sigset_t while_waiting = without_interrupting_signals(before);
    int error = 0;
    for (;;) {
        if (*interrupted != 0) {
            error = EINTR;
            break;
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        const int ready = pselect(fd + 1, &readable, nullptr, nullptr, nullptr, &while_waiting);
        if (ready > 0) break;
        if (ready < 0 && errno != EINTR) {
            error = errno;
            break;
        }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return error;
}

// Through the stream, from where it stands.
InputRead read_stream(std::FILE* in, void* bytes, std::size_t count)
{
    errno = 0;
    const std::size_t got = std::fread(bytes, 1, count, in);
    const int error = got < count && std::ferror(in) ? (errno != 0 ? errno : EIO) : 0;
    return InputRead{got, error};
}

} // namespace

InputRead read_input_bytes(std::FILE* in, void* bytes, std::size_t count, const volatile std::sig_atomic_t* interrupted)
{
    // A regular file's read never waits, and comes without the flag:
    // through the stream. Any other input is read only here, so that its
    // stream holds no bytes.
    if (interrupted == nullptr) return read_stream(in, bytes, count);
    const int fd = fileno(in);
    auto* const into = static_cast<char*>(bytes);
    InputRead result{0, 0};
    while (result.size < count) {
        result.error = wait_for_bytes(fd, interrupted);
        if (result.error != 0) break;
        const ssize_t got = read(fd, into + result.size, count - result.size);
        if (got == 0) break;
        if (got < 0 && errno == EINTR) continue; // the next wait looks at the flag
        if (got < 0) {
            result.error = errno;
            break;
        }
        result.size += static_cast<std::size_t>(got);
    }
    return result;
}

bool input_may_wait(std::FILE* in)
{
    const int fd = fileno(in);
    struct stat status {};
    return fd >= 0 && fstat(fd, &status) == 0 && !S_ISREG(status.st_mode);
}
