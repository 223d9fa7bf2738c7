// The standard streams and the console they may show on: whether a stream
// is a terminal, the standard output's buffering, and on Windows the
// program's UTF-8 text relayed to a console as UTF-16. One .cpp for POSIX
// systems (platform/posix/), one for Windows (platform/win/).
#ifndef STARSIFT_PLATFORM_CONSOLE_RELAY_H
#define STARSIFT_PLATFORM_CONSOLE_RELAY_H

#include <cstdio>

// Whether `stream` shows on a terminal (on Windows: a console, also while
// its text is relayed as below).
bool is_terminal(std::FILE* stream);

// Makes the standard output fully buffered where it is no terminal, as the
// C library makes a file or a pipe. Windows' C library takes any character
// device for a terminal, a console or not (NUL; /dev/null under wine),
// and leaves it unbuffered: each character a printf formats is then a
// system call of its own. Call before anything is written to it.
void buffer_standard_output();

// A Windows console shows narrow bytes in its code page, a byte at a time
// as the C library writes them, so the program's UTF-8 text (paths outside
// ASCII) would show garbled. Where the standard output or the error stream
// is a console, its descriptor is turned into a pipe whose bytes a thread
// of this program decodes and hands to the console as UTF-16, through the
// console's own call; both streams through one pipe where both are
// consoles, so that they show in the order they were written. A stream
// that is redirected keeps its bytes. Elsewhere nothing is changed.
struct ConsoleState {
    unsigned code_page; // 0: nothing to put back
    int saved_out;      // the console's own descriptor, put back at the end; -1: not relayed
    int saved_err;
    void* relay; // the relaying thread; nullptr: none
};
ConsoleState relay_console_text();

// Flushes both streams, puts the console's descriptors back and waits until
// the relay has shown all that was written. Call once, at the end of main.
void restore_console(ConsoleState state);

#endif
