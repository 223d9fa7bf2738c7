// Holds sections' locks in an outputs' folder for as long as its standard
// input stays open: another run converting those sections, staged by the
// tests without a race on time.
//   lock_holder FOLDER [SECTION...]
// Opens FOLDER's lock (with no SECTION, that alone), takes every
// SECTION's lock in it, prints "held" and a newline, waits until its
// standard input reaches its end, gives the locks back, closes the
// folder's lock (removing the file where no other run holds it) and exits 0. Where a section is held by another run it prints
// "busy SECTION" and exits 3; on any other error it says why on its error
// stream and exits 2.
#include "platform/section_lock.h"

#include <cstdio>
#include <cstring>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// Takes the sections' locks, in order.
// @return 0 with all held, or the exit status (3, 2) after saying why.
int take_all(OutputsLock* lock, int count, char** sections)
{
    for (int i = 0; i < count; ++i) {
        const LockResult result = take_section_lock(lock, sections[i]);
        if (result.take == LockTake::HELD_BY_ANOTHER_RUN) {
            std::printf("busy %s\n", sections[i]);
            return 3;
        }
        if (result.take == LockTake::FAILED) {
            std::fprintf(stderr, "lock_holder: %s: %s\n", sections[i], std::strerror(result.error));
            return 2;
        }
    }
    return 0;
}

void wait_for_end_of_input()
{
    char bytes[256];
    while (std::fread(bytes, 1, sizeof bytes, stdin) > 0) {}
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("Usage: lock_holder FOLDER [SECTION...]\n", stderr);
        return 2;
    }
#if defined(_WIN32)
    // "held" and a newline alone, as on every platform, for the script that
    // reads it.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    OutputsLock lock;
    const int error = open_outputs_lock(&lock, argv[1]).error;
    if (error != 0) {
        std::fprintf(stderr, "lock_holder: %s: %s\n", argv[1], std::strerror(error));
        return 2;
    }
    const int status = take_all(&lock, argc - 2, argv + 2);
    if (status == 0) {
        std::puts("held");
        std::fflush(stdout);
        wait_for_end_of_input();
    }
    std::fflush(stdout);
    close_outputs_lock(&lock);
    return status;
}
