// The size of the terminal a stream shows on, as the system tells it.
#ifndef STARSIFT_PLATFORM_TERMINAL_H
#define STARSIFT_PLATFORM_TERMINAL_H

#include <cstdio>

// The columns of the terminal `stream` shows on: the terminal's window
// size on POSIX, the console window's on Windows; 0 where the system has
// none (not a terminal, or one of unknown size, as a pseudo-terminal no
// one has sized).
int system_terminal_width(std::FILE* stream);

#endif
