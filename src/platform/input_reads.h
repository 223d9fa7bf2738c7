// Reads of a run's input that an interrupt ends even when it comes just
// before the read begins to wait: a pipe or a FIFO whose writer sends
// nothing more would otherwise hold the run in a read that the signal,
// already taken, no longer breaks.
#ifndef STARSIFT_PLATFORM_INPUT_READS_H
#define STARSIFT_PLATFORM_INPUT_READS_H

#include <csignal>
#include <cstddef>
#include <cstdio>

struct InputRead {
    std::size_t size; // bytes read
    int error;        // errno of the read that failed; EINTR: an interrupt ended the wait; 0: none
};

// Reads `count` bytes of `in` into `bytes`, or fewer where the input ends
// first (error 0), a read fails, or `*interrupted` is non-zero (EINTR) when
// the read would wait for the input: a signal that sets it at any moment,
// before the wait or during it, ends the wait. `interrupted` is given
// only for an input that may wait (input_may_wait, asked once by the
// caller); with nullptr the input is read through the stream, from where
// it stands, and nothing but the input ends the read. An input read here
// with `interrupted` is read only so (the POSIX half reads its descriptor,
// past the stream's buffer).
InputRead read_input_bytes(std::FILE* in, void* bytes, std::size_t count,
                           const volatile std::sig_atomic_t* interrupted);

// Whether a read of `in` may wait for bytes that are still to come: any
// input but a regular file (a pipe, a FIFO, a terminal, a socket).
bool input_may_wait(std::FILE* in);

#endif
